#pragma once
// BulletPhysics: the physics backend on Bullet. It keeps one Bullet object per physics port of the
// scene (ports announce themselves when created), syncs the ports' state into Bullet before each
// fixed step and the results back after it, then dispatches the step's zone and hit reports, never
// from inside Bullet.

#include <memory>

#include "engine/PhysicsBackend.h"
#include "platform/physics/PhysicsPortListener.h"

namespace bus::engine {

class BulletPhysics : public PhysicsBackend, public PhysicsPortListener {
 public:
  /// Bullet substeps per fixed step: a heavy vehicle on stiff springs stays calm at half steps.
  static constexpr int kSubsteps = 2;

  BulletPhysics();
  ~BulletPhysics() override;

  void step(Scene& scene, float seconds) override;
  void sceneCleared() override;
  bool lineTest(Vec3 from, Vec3 to) override;
  bool lineBlocked(Vec3 from, Vec3 to) override;
  std::optional<float> firstSolid(Vec3 from, Vec3 to) override;
  std::optional<std::uint64_t> solidsVersion() const override;
  void portCreated(SceneComponent& port) override;

  /// Bullet objects alive in the world, for tests that check nothing is left behind.
  int collisionObjectCount() const;

 private:
  struct World;
  std::unique_ptr<World> world_;
};

}  // namespace bus::engine
