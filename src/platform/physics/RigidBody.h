#pragma once
// RigidBody: a body that the physics engine moves. Its colliders are those on its object and on
// descendants without a body of their own. The engine writes the pose into the transform and the
// velocities into the body after every step; what the game sets takes effect at the next step.
// Every set is kept as a write for the engine, the same value too: the engine applies the writes
// and nothing else, so it never guesses what the game changed by comparing values.

#include <cstdint>

#include "platform/Math.h"
#include "platform/physics/PhysicsPort.h"

namespace bus {

template <class T>
class ClassBuilder;

class RigidBody final : public PhysicsPort {
 public:
  /// What the game set since the engine last took the writes.
  enum Write : std::uint32_t {
    kVelocity = 1,
    kAngularVelocity = 2,
    kMass = 4,  // the mass or the frozen rotation: the mass properties
    kKinematic = 8,
    kGravity = 16,
    kDrag = 32,
    kCenterOfMass = 64,
    kEverything = 127,
  };

  /// The transform shows a pose interpolated between the last two steps, for smooth frames.
  bool interpolate = false;

  /// kg
  float mass() const { return mass_; }
  void setMass(float kg) { set(mass_, kg, kMass); }
  /// Linear drag coefficient: every fixed step takes drag × step seconds of the velocity away.
  float drag() const { return drag_; }
  void setDrag(float d) { set(drag_, d, kDrag); }
  /// The same for the angular velocity.
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d) { set(angularDrag_, d, kDrag); }
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on) { set(useGravity_, on, kGravity); }
  /// Moved only through its transform: it stops, and forces and collisions no longer move it.
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool on) { set(isKinematic_, on, kKinematic); }
  /// Forces and collisions no longer turn it.
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool on) { set(freezeRotation_, on, kMass); }
  /// m/s, world space.
  Vec3 velocity() const { return velocity_; }
  void setVelocity(Vec3 v) { set(velocity_, v, kVelocity); }
  /// rad/s, world space.
  Vec3 angularVelocity() const { return angularVelocity_; }
  void setAngularVelocity(Vec3 w) { set(angularVelocity_, w, kAngularVelocity); }

  /// In the body's own frame (position and rotation of its object, without scale).
  Vec3 centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(Vec3 local);
  /// Until the game sets one, the centre of mass is the centre of the colliders' volume.
  bool automaticCenterOfMass() const { return automaticCenterOfMass_; }
  void resetCenterOfMass();

  // ---- for the engine ----
  /// The writes since the last call, which then forgets them; a new body counts as written whole.
  std::uint32_t takeWrites() {
    std::uint32_t w = writes_;
    writes_ = 0;
    return w;
  }
  /// The velocities after a step: the engine's, not a write of the game's.
  void setStepVelocities(Vec3 v, Vec3 w) {
    velocity_ = v;
    angularVelocity_ = w;
  }
  /// The centre it computed, kept while the centre is automatic.
  void setComputedCenterOfMass(Vec3 local);

  static void describe(ClassBuilder<RigidBody>& c);

 private:
  template <class T>
  void set(T& field, T value, Write w) {
    field = value;
    writes_ |= w;
  }

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;
  Vec3 velocity_;
  Vec3 angularVelocity_;
  Vec3 centerOfMass_;
  bool automaticCenterOfMass_ = true;
  std::uint32_t writes_ = kEverything;
};

}  // namespace bus
