#pragma once
// The complete "Day_Scene" as the frame benchmarks run it. On Bullet the tour's bot drives the bus
// round the loop on its touch controls, stops and pumps and all, lap after lap, so that however many
// frames a benchmark takes the bus stays on the road; without physics the bus holds a cruising speed.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "app/Bot.h"
#include "engine/Runtime.h"
#include "engine/physics/BulletPhysics.h"
#include "game/GameRegistry.h"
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
  std::unique_ptr<app::Bot> bot;

  /// False, with the benchmark told why, when the scene cannot be set going.
  /// `backends`: a window's, to draw it; headless ones by default.
  bool start(benchmark::State& state, bool bullet, engine::Backends backends = {}) {
    registerGame(registry);
    runtime = std::make_unique<engine::Runtime>(registry, nullptr, shippedScenes(), std::move(backends));
    if (bullet) runtime->setPhysics(std::make_unique<engine::BulletPhysics>());
    // As the program runs by default: its console shows info and above.
    runtime->log().setLevel(LogLevel::Info);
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
    if (bullet) {
      // Lap after lap for as long as the benchmark runs, never off to the garage.
      app::Bot::Options options;
      options.keepDriving = true;
      options.stageSeconds = std::numeric_limits<float>::infinity();
      bot = std::make_unique<app::Bot>(options, [](const std::string&) {});
      return true;
    }
    gas->getComponent<EventTrigger>()->down();
    // Without physics the body keeps a cruising speed, so that gears, drag and brakes all work.
    bus->getComponent<RigidBody>()->setVelocity({0, 0, 15});
    return true;
  }
  /// The bot's look at the screen and its fingers for the next frame.
  void act() {
    if (bot) bot->act(*runtime);
  }
};

}  // namespace bus::bench
