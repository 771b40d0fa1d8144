/*
 * Hands a new port to the physics service; one that does not listen yields a null cast and is
 * skipped.
 */
#include "platform/physics/PhysicsPortListener.h"

#include "platform/SceneComponent.h"
#include "platform/Services.h"

namespace bus {

void announcePhysicsPort(SceneComponent& port) {
  if (auto* listener = dynamic_cast<PhysicsPortListener*>(&port.physics())) listener->portCreated(port);
}

}  // namespace bus
