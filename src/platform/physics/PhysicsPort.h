#pragma once
// The base of the physics ports (bodies, colliders, wheels, joints): plain components whose fields
// the game writes and reads and the physics engine syncs at every fixed step.

#include "platform/SceneComponent.h"

namespace bus {

class PhysicsPort : public SceneComponent {
 public:
  /// Hands the port to the physics engine, which simulates it from its next step.
  void onCreate() override;
};

}  // namespace bus
