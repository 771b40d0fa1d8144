// The whole tour with the bot at the controls, headless on Bullet: simulated frames per second
// and how many times faster than real time. And one frame of the complete "Day_Scene" on the
// bot's drive, timed frame by frame for its mean and 99th percentile, without and with physics.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "GameRegistry.h"
#include "app/Bot.h"
#include "engine/Runtime.h"
#include "engine/physics/BulletPhysics.h"
#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/widgets/EventTrigger.h"

namespace {

using namespace bus;
using Clock = std::chrono::steady_clock;

engine::RuntimeOptions sceneOptions() {
  engine::RuntimeOptions options;
  options.sceneFolder = std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
  return options;
}

void BM_Tour(benchmark::State& state) {
  Registry registry;
  registerGame(registry);
  double frames = 0, simSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    engine::Runtime runtime(registry, nullptr, sceneOptions());
    runtime.setPhysics(std::make_unique<engine::BulletPhysics>());
    runtime.log().setSink([](const LogEntry&) {});
    app::Bot bot({}, [](const std::string&) {});
    runtime.setInputFeed([&bot](engine::Runtime& rt) { bot.act(rt); });
    auto start = Clock::now();
    if (!runtime.loadSceneNow("Profile")) {
      state.SkipWithError("Profile did not load");
      return;
    }
    for (int i = 0; i < 60 * 1800 && !bot.finished(); ++i) runtime.step();
    wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    frames += runtime.time().frameCount;
    simSeconds += runtime.time().unscaledTime;
  }
  state.counters["frames_per_s"] = frames / wallSeconds;
  state.counters["times_real_time"] = simSeconds / wallSeconds;
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Tour)->Unit(benchmark::kSecond)->Iterations(1);

void dayFrames(benchmark::State& state, bool bullet) {
  Registry registry;
  registerGame(registry);
  engine::Runtime runtime(registry, nullptr, sceneOptions());
  if (bullet) runtime.setPhysics(std::make_unique<engine::BulletPhysics>());
  runtime.log().setSink([](const LogEntry&) {});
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
  std::vector<double> micros;
  for (auto _ : state) {
    auto start = Clock::now();
    runtime.step();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  double sum = 0;
  for (double m : micros) sum += m;
  state.counters["mean_us"] = sum / static_cast<double>(micros.size());
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
void BM_DayScene_FrameTimes_NoPhysics(benchmark::State& state) { dayFrames(state, false); }
void BM_DayScene_FrameTimes_Bullet(benchmark::State& state) { dayFrames(state, true); }
BENCHMARK(BM_DayScene_FrameTimes_NoPhysics)->Iterations(6000);
BENCHMARK(BM_DayScene_FrameTimes_Bullet)->Iterations(6000);

}  // namespace
