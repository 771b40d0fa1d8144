// The whole tour with the bot at the controls, headless on Bullet: simulated frames per second
// and how many times faster than real time. And one frame of the complete "Day_Scene", timed frame
// by frame for its mean, 99th percentile and dearest in-game hour: without physics, and on Bullet
// with the bot driving round the loop (its look and fingers left out of the time), over a few hours
// of play and over a whole day and night.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "app/Bot.h"
#include "bench/DayScene.h"

namespace {

using namespace bus;
using Clock = std::chrono::steady_clock;

void BM_Tour(benchmark::State& state) {
  Registry registry;
  registerGame(registry);
  double frames = 0, simSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    engine::Runtime runtime(registry, nullptr, bench::shippedScenes());
    runtime.setPhysics(std::make_unique<engine::BulletPhysics>());
    runtime.log().setLevel(LogLevel::Info);  // as the program's tour runs by default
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
  bench::CruisingDayScene day;
  if (!day.start(state, bullet)) return;
  engine::Runtime& runtime = *day.runtime;
  // Each frame whole, and split into the game's logic and the physics steps the runtime ran.
  std::vector<double> micros, logic;
  double physics = 0;
  for (auto _ : state) {
    day.act();
    auto start = Clock::now();
    runtime.step();
    const double frame = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    const double stepped = runtime.physicsSecondsLastFrame() * 1e6;
    micros.push_back(frame);
    logic.push_back(std::max(0.0, frame - stepped));
    physics += stepped;
  }
  if (micros.empty()) return;
  // The dearest in-game hour (20 s of play): lit street lamps at night must not stand out.
  constexpr std::size_t kHourFrames = 1200;
  double worstHour = 0;
  for (std::size_t from = 0; from + kHourFrames <= micros.size(); from += kHourFrames) {
    double hour = 0;
    for (std::size_t i = from; i < from + kHourFrames; ++i) hour += micros[i];
    worstHour = std::max(worstHour, hour / kHourFrames);
  }
  auto meanAndP99 = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double m : v) sum += m;
    return std::pair{sum / static_cast<double>(v.size()), v[std::min(v.size() - 1, v.size() * 99 / 100)]};
  };
  const auto [mean, p99] = meanAndP99(micros);
  const auto [logicMean, logicP99] = meanAndP99(logic);
  state.counters["mean_us"] = mean;
  state.counters["p99_us"] = p99;
  state.counters["worst_hour_us"] = worstHour;
  state.counters["logic_mean_us"] = logicMean;
  state.counters["logic_p99_us"] = logicP99;
  state.counters["physics_mean_us"] = physics / static_cast<double>(micros.size());
}
void BM_DayScene_FrameTimes_NoPhysics(benchmark::State& state) { dayFrames(state, false); }
void BM_DayScene_FrameTimes_Bullet(benchmark::State& state) { dayFrames(state, true); }
BENCHMARK(BM_DayScene_FrameTimes_NoPhysics)->Iterations(6000);
BENCHMARK(BM_DayScene_FrameTimes_Bullet)->Iterations(6000);
// A whole in-game day and the next morning (the cycle's day is 24 x 1200 frames): dusk, the night
// with every street lamp lit, and dawn.
BENCHMARK(BM_DayScene_FrameTimes_NoPhysics)
    ->Name("BM_DayScene_FrameTimes_WholeDay_NoPhysics")
    ->Iterations(36000);
BENCHMARK(BM_DayScene_FrameTimes_Bullet)->Name("BM_DayScene_FrameTimes_WholeDay_Bullet")->Iterations(36000);

}  // namespace
