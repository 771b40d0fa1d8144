/*
 * Announces each physics port to the physics service on creation.
 */
#include "platform/physics/PhysicsPort.h"

#include "platform/physics/PhysicsPortListener.h"

namespace bus {

void PhysicsPort::onCreate() { announcePhysicsPort(*this); }

}  // namespace bus
