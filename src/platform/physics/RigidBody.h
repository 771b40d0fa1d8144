#pragma once
// RigidBody: a body that the physics engine moves. Its colliders are those on its object and on
// descendants without a body of their own. The engine writes the pose into the transform and the
// velocities into the fields after every step; what the game writes takes effect at the next step.

#include "platform/Math.h"
#include "platform/physics/PhysicsPort.h"

namespace bus {

template <class T>
class ClassBuilder;

class RigidBody final : public PhysicsPort {
 public:
  /// kg
  float mass = 1;
  /// Linear drag coefficient: every fixed step takes drag × step seconds of the velocity away.
  float drag = 0;
  /// The same for the angular velocity.
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// Moved only through its transform: it stops, and forces and collisions no longer move it.
  bool isKinematic = false;
  /// The transform shows a pose interpolated between the last two steps, for smooth frames.
  bool interpolate = false;
  /// Forces and collisions no longer turn it.
  bool freezeRotation = false;
  /// m/s, world space.
  Vec3 velocity;
  /// rad/s, world space.
  Vec3 angularVelocity;

  /// In the body's own frame (position and rotation of its object, without scale).
  Vec3 centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(Vec3 local);
  /// Until the game sets one, the centre of mass is the centre of the colliders' volume.
  bool automaticCenterOfMass() const { return automaticCenterOfMass_; }
  void resetCenterOfMass() { automaticCenterOfMass_ = true; }
  /// For the engine: the centre it computed, kept while the centre is automatic.
  void setComputedCenterOfMass(Vec3 local);

  static void describe(ClassBuilder<RigidBody>& c);

 private:
  Vec3 centerOfMass_;
  bool automaticCenterOfMass_ = true;
};

}  // namespace bus
