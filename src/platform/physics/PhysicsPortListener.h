#pragma once
// How a physics backend learns of the physics ports of its scene: each port announces itself in
// onCreate to the runtime's physics service when that service listens. The backend then keeps
// its own list instead of searching the scene every step.

namespace bus {

class SceneComponent;

class PhysicsPortListener {
 public:
  virtual ~PhysicsPortListener() = default;
  virtual void portCreated(SceneComponent& port) = 0;
};

/// Tells the scene's physics service, if it listens, that `port` now exists.
void announcePhysicsPort(SceneComponent& port);

}  // namespace bus
