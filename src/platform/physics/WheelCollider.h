#pragma once
// WheelCollider: one wheel of the body it sits on (or below). Its object's position is the top of
// the suspension travel; the suspension extends down the object's local y, the wheel rolls along its
// local z and its axle is its local x. The game writes the torques and the steer angle; the engine
// writes the pose and the ground hit after every step (tests may write them by hand).

#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsPort.h"
#include "platform/physics/WheelHit.h"

namespace bus {

template <class T>
class ClassBuilder;
class RigidBody;

class WheelCollider : public PhysicsPort {
 public:
  /// The wheel's hub at the top of the suspension travel, in the object's frame.
  Vec3 center;
  /// m
  float radius = 0.5f;
  /// m of suspension travel below the top.
  float suspensionDistance = 0.3f;
  /// N/m
  float spring = 35000;
  /// N·s/m
  float damper = 4500;
  /// Where the unloaded spring holds the wheel: 0 at full extension, 1 at full compression.
  float targetPosition = 0.5f;
  /// Grip coefficients along and across the tyre: the largest force is this × the load.
  float forwardFriction = 1;
  float sidewaysFriction = 1;
  /// m above the contact where the tyre forces act; towards the centre of mass keeps the body from rolling.
  float forceAppPointDistance = 0;
  /// N·m, positive forwards.
  float motorTorque = 0;
  /// N·m, never negative.
  float brakeTorque = 0;
  /// Degrees about the object's up, positive to the right.
  float steerAngle = 0;

  // ---- outputs ----
  bool isGrounded = false;
  /// The latest ground contact; meaningful while isGrounded.
  WheelHit groundHit;
  /// Revolutions per minute, positive rolling forwards.
  float rpm = 0;

  /// The ground contact, if the wheel touches the ground.
  bool GetGroundHit(WheelHit& hit) const;
  /// The wheel's centre and rotation: suspension travel, steer angle and spin included. Before the
  /// engine has placed it, the wheel hangs at full extension.
  void GetWorldPose(Vec3& position, Quat& rotation) const;
  void setWorldPose(Vec3 position, Quat rotation);
  RigidBody* attachedRigidbody() const;

  static void describe(ClassBuilder<WheelCollider>& c);

 private:
  bool hasPose_ = false;
  Vec3 posePosition_;
  Quat poseRotation_;
};

/// Puts each visible wheel model where its collider's wheel is; the lists pair up by index and a
/// missing entry on either side is skipped.
void poseWheelModels(const std::vector<Ref<WheelCollider>>& colliders,
                     const std::vector<Ref<Transform>>& models);

}  // namespace bus
