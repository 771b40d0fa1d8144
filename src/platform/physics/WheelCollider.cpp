/*
 * Answers where a wheel is and what it touches from what was last stored in it, and copies wheel
 * poses onto visible models. The first setWorldPose switches GetWorldPose from a pose worked out
 * from the transform to the stored one, and nothing here switches it back.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/Transform.h"
#include "platform/physics/RigidBody.h"

namespace bus {

void WheelCollider::describe(ClassBuilder<WheelCollider>& c) {
  c.field("center", &WheelCollider::center)
      .field("radius", &WheelCollider::radius)
      .field("suspensionDistance", &WheelCollider::suspensionDistance)
      .field("spring", &WheelCollider::spring)
      .field("damper", &WheelCollider::damper)
      .field("targetPosition", &WheelCollider::targetPosition)
      .field("forwardFriction", &WheelCollider::forwardFriction)
      .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
      .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
      .field("motorTorque", &WheelCollider::motorTorque)
      .field("brakeTorque", &WheelCollider::brakeTorque)
      .field("steerAngle", &WheelCollider::steerAngle);
}

// Leaves `hit` untouched when it returns false, so test the result before reading it.
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!isGrounded) return false;
  hit = groundHit;
  return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  if (hasPose_) {
    position = posePosition_;
    rotation = poseRotation_;
    return;
  }
  const Transform& t = transform();
  position = t.transformPoint(center) - t.up() * suspensionDistance;
  // A NaN or infinite steer angle would spoil the whole rotation, so it counts as straight ahead.
  // Multiplying on the right steers about the object's own up, not the world's.
  rotation = t.rotation() * Quat::AngleAxis(std::isfinite(steerAngle) ? steerAngle : 0.0f, Vec3::up());
}

void WheelCollider::setWorldPose(Vec3 position, Quat rotation) {
  hasPose_ = true;
  posePosition_ = position;
  poseRotation_ = rotation;
}

RigidBody* WheelCollider::attachedRigidbody() const { return gameObject().getComponentInParent<RigidBody>(); }

void poseWheelModels(const std::vector<Ref<WheelCollider>>& colliders,
                     const std::vector<Ref<Transform>>& models) {
  // Stops at the shorter list: with four colliders and three models, the fourth wheel is left
  // alone.
  for (std::size_t i = 0; i < colliders.size() && i < models.size(); ++i) {
    WheelCollider* w = colliders[i].get();
    Transform* model = models[i].get();
    if (!w || !model) continue;
    Vec3 p;
    Quat r;
    w->GetWorldPose(p, r);
    model->setPosition(p);
    model->setRotation(r);
  }
}

}  // namespace bus
