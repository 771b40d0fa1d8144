/*
 * Binds the joint's connection, anchor, motions and limits to the names that reflection knows them
 * by.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/Reflect.h"
#include "platform/physics/RigidBody.h"

namespace bus {

// A limit counts only on an axis whose motion is Limited, and all six motions start Free.
// linearLimit serves the three linear axes together, while each angular axis has its own.
void ConfigurableJoint::describe(ClassBuilder<ConfigurableJoint>& c) {
  c.field("connectedBody", &ConfigurableJoint::connectedBody)
      .field("enableCollision", &ConfigurableJoint::enableCollision)
      .field("anchor", &ConfigurableJoint::anchor)
      .field("xMotion", &ConfigurableJoint::xMotion)
      .field("yMotion", &ConfigurableJoint::yMotion)
      .field("zMotion", &ConfigurableJoint::zMotion)
      .field("angularXMotion", &ConfigurableJoint::angularXMotion)
      .field("angularYMotion", &ConfigurableJoint::angularYMotion)
      .field("angularZMotion", &ConfigurableJoint::angularZMotion)
      .field("linearLimit", &ConfigurableJoint::linearLimit)
      .field("angularXLimit", &ConfigurableJoint::angularXLimit)
      .field("angularYLimit", &ConfigurableJoint::angularYLimit)
      .field("angularZLimit", &ConfigurableJoint::angularZLimit);
}

}  // namespace bus
