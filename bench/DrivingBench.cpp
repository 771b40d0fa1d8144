// One frame of the driving scene with every component of it running: the bus's drive model, engine
// sound, dashboard and fuel, driver input on the touch controls, steering wheel, cameras. Once with
// physics left out (the game logic alone) and once on the Bullet backend.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "GameRegistry.h"
#include "engine/Runtime.h"
#include "engine/physics/BulletPhysics.h"
#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/widgets/EventTrigger.h"

namespace {

using namespace bus;

void driveDayScene(benchmark::State& state, bool bullet) {
  Registry registry;
  registerGame(registry);
  engine::RuntimeOptions options;
  options.sceneFolder = std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
  engine::Runtime runtime(registry, nullptr, options);
  if (bullet) runtime.setPhysics(std::make_unique<engine::BulletPhysics>());
  if (!runtime.loadSceneNow("Day_Scene")) {
    state.SkipWithError("Day_Scene did not load");
    return;
  }
  runtime.run(2);
  GameObject* gas = runtime.scene().find("Canvas/Controls/Gas");
  GameObject* bus = runtime.scene().findWithTag("Player");
  if (!gas || !bus) {
    state.SkipWithError("no bus or gas pedal");
    return;
  }
  gas->getComponent<EventTrigger>()->down();
  // Without physics the body keeps a cruising speed, so that gears, drag and brakes all work.
  if (!bullet) bus->getComponent<RigidBody>()->velocity = {0, 0, 15};
  for (auto _ : state) runtime.step();
  state.SetItemsProcessed(state.iterations());
}

void BM_DayScene_Frame_NoPhysics(benchmark::State& state) { driveDayScene(state, false); }
void BM_DayScene_Frame_Bullet(benchmark::State& state) { driveDayScene(state, true); }

}  // namespace

BENCHMARK(BM_DayScene_Frame_NoPhysics);
BENCHMARK(BM_DayScene_Frame_Bullet);
