/*
 * Poses the visible wheels each frame and, while isActive is set, puts kTokenTorque on the wheel
 * colliders that touch the ground. onBegin prepares the body, and SetActive switches the flag that
 * onFrame reads.
 */
#include "driving/Trailer.h"

#include "driving/FlashLight.h"
#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace bus {

namespace {
// N·m: enough to keep a coupled trailer's wheels turning, far too little to push anything.
constexpr float kTokenTorque = 0.5f;
}  // namespace

void Trailer::describe(ClassBuilder<Trailer>& c) {
  c.field("Wheel_Colliders", &Trailer::Wheel_Colliders)
      .field("Wheel_Transforms", &Trailer::Wheel_Transforms)
      .field("rigid", &Trailer::rigid)
      .field("centerOfMass", &Trailer::centerOfMass)
      .field("isActive", &Trailer::isActive)
      .op("SetActive", &Trailer::SetActive);
}

void Trailer::onBegin() {
  // The body is reached through the first wheel; without one, the centre of mass is not set here.
  if (!Wheel_Colliders.empty())
    if (WheelCollider* w = Wheel_Colliders.front().get())
      if (RigidBody* b = w->attachedRigidbody()) b->setCenterOfMass(centerOfMass);
  rigid = getComponent<RigidBody>();
  if (RigidBody* b = rigid.get()) b->interpolate = true;
}

void Trailer::onFrame() {
  poseWheelModels(Wheel_Colliders, Wheel_Transforms);
  // Posing precedes this test, so the models of an uncoupled trailer follow their colliders too.
  if (!isActive) return;
  for (const Ref<WheelCollider>& ref : Wheel_Colliders) {
    WheelCollider* w = ref.get();
    if (!w) continue;
    WheelHit hit;
    // A wheel off the ground gets zero, since nothing there would resist the torque and it would
    // spin up.
    w->motorTorque = w->GetGroundHit(hit) ? kTokenTorque : 0.0f;
  }
}

void Trailer::SetActive(bool state) {
  isActive = state;
  if (FlashLight* f = getComponent<FlashLight>()) f->isActive = state;
  if (ConfigurableJoint* j = getComponent<ConfigurableJoint>()) j->enableCollision = state;
}

}  // namespace bus
