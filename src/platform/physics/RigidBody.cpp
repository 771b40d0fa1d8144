/*
 * Reflects the body's fields and settles whose centre of mass stands, the game's or the engine's,
 * by automaticCenterOfMass_.
 */
#include "platform/physics/RigidBody.h"

#include "platform/Reflect.h"

namespace bus {

// Scene files write the fields before the engine first sees the body, which takes it whole.
void RigidBody::describe(ClassBuilder<RigidBody>& c) {
  // Binding the members directly bypasses set() and raises no write bit; a new body's values still
  // count because writes_ starts as kEverything.
  c.field("mass", &RigidBody::mass_)
      .field("drag", &RigidBody::drag_)
      .field("angularDrag", &RigidBody::angularDrag_)
      .field("useGravity", &RigidBody::useGravity_)
      .field("isKinematic", &RigidBody::isKinematic_)
      .field("interpolate", &RigidBody::interpolate)
      .field("freezeRotation", &RigidBody::freezeRotation_)
      .field("velocity", &RigidBody::velocity_)
      .field("angularVelocity", &RigidBody::angularVelocity_);
}

void RigidBody::setCenterOfMass(Vec3 local) {
  centerOfMass_ = local;
  automaticCenterOfMass_ = false;
  writes_ |= kCenterOfMass;
}

// The old centre stays readable until the engine hands over a computed one.
void RigidBody::resetCenterOfMass() {
  automaticCenterOfMass_ = true;
  writes_ |= kCenterOfMass;
}

// Ignored once the game has set a centre.
void RigidBody::setComputedCenterOfMass(Vec3 local) {
  if (automaticCenterOfMass_) centerOfMass_ = local;
}

}  // namespace bus
