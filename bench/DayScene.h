#pragma once
// The complete "Day_Scene" with the bus cruising on its touch controls, as the frame benchmarks run
// it: with or without physics.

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

namespace bus::bench {

inline engine::RuntimeOptions shippedScenes() {
  engine::RuntimeOptions options;
  options.sceneFolder = std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
  return options;
}

struct CruisingDayScene {
  Registry registry;
  std::unique_ptr<engine::Runtime> runtime;

  /// False, with the benchmark told why, when the scene cannot be set going.
  /// `backends`: a window's, to draw it; headless ones by default.
  bool start(benchmark::State& state, bool bullet, engine::Backends backends = {}) {
    registerGame(registry);
    runtime = std::make_unique<engine::Runtime>(registry, nullptr, shippedScenes(), std::move(backends));
    if (bullet) runtime->setPhysics(std::make_unique<engine::BulletPhysics>());
    runtime->log().setSink([](const LogEntry&) {});
    if (!runtime->loadSceneNow("Day_Scene")) {
      state.SkipWithError("Day_Scene did not load");
      return false;
    }
    runtime->run(2);
    GameObject* gas = runtime->scene().find("Canvas/Controls/Gas");
    GameObject* bus = runtime->scene().findWithTag("Player");
    if (!gas || !bus) {
      state.SkipWithError("no bus or gas pedal");
      return false;
    }
    gas->getComponent<EventTrigger>()->down();
    // Without physics the body keeps a cruising speed, so that gears, drag and brakes all work.
    if (!bullet) bus->getComponent<RigidBody>()->velocity = {0, 0, 15};
    return true;
  }
};

}  // namespace bus::bench
