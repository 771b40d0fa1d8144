#include "platform/physics/RigidBody.h"

#include "platform/Reflect.h"

namespace bus {

void RigidBody::describe(ClassBuilder<RigidBody>& c) {
  c.field("mass", &RigidBody::mass)
      .field("drag", &RigidBody::drag)
      .field("angularDrag", &RigidBody::angularDrag)
      .field("useGravity", &RigidBody::useGravity)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("interpolate", &RigidBody::interpolate)
      .field("freezeRotation", &RigidBody::freezeRotation)
      .field("velocity", &RigidBody::velocity)
      .field("angularVelocity", &RigidBody::angularVelocity);
}

void RigidBody::setCenterOfMass(Vec3 local) {
  centerOfMass_ = local;
  automaticCenterOfMass_ = false;
}

void RigidBody::setComputedCenterOfMass(Vec3 local) {
  if (automaticCenterOfMass_) centerOfMass_ = local;
}

}  // namespace bus
