#pragma once
// What the runtime needs of a physics engine: fixed steps over the scene's bodies, with the zone
// and hit reports of each step dispatched after it, and the queries the game makes.

#include "platform/Scene.h"
#include "platform/Services.h"

namespace bus::engine {

class PhysicsBackend : public Physics {
 public:
  /// One fixed step of `seconds`, then its zone and hit reports.
  virtual void step(Scene& scene, float seconds) = 0;
  /// The scene was cleared for a load: forget every body of it.
  virtual void sceneCleared() {}
};

/// No bodies move and no line hits anything: for runs and tests that need no physics.
class NullPhysics : public PhysicsBackend {
 public:
  bool lineTest(Vec3, Vec3) override { return false; }
  void step(Scene&, float) override {}
};

}  // namespace bus::engine
