// The whole tour with the bot at the controls, headless on Bullet: simulated frames per second, how
// many times faster than real time, and the bot's own share of it (its look at the screen and its
// fingers) beside the game's. And one frame of the complete "Day_Scene", timed frame by frame for its
// mean, 99th percentile and dearest in-game hour by the game's own clock: without physics, and on
// Bullet with the bot driving round the loop (its look and fingers left out of the time), over a few
// hours of play and over a whole day and night; the dearest and quietest hours also once more without
// the frames that waited for a shared processor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/Bot.h"
#include "bench/DayScene.h"
#include "world/DayNightCycle.h"

namespace {

using namespace bus;
using Clock = std::chrono::steady_clock;

void BM_Tour(benchmark::State& state) {
  Registry registry;
  registerGame(registry);
  double frames = 0, simSeconds = 0, wallSeconds = 0, botSeconds = 0;
  for (auto _ : state) {
    engine::Runtime runtime(registry, nullptr, bench::shippedScenes());
    runtime.setPhysics(std::make_unique<engine::BulletPhysics>());
    runtime.log().setLevel(LogLevel::Info);  // as the program's tour runs by default
    runtime.log().setSink([](const LogEntry&) {});
    app::Bot bot({}, [](const std::string&) {});
    runtime.setInputFeed([&](engine::Runtime& rt) {
      auto from = Clock::now();
      bot.act(rt);
      botSeconds += std::chrono::duration<double>(Clock::now() - from).count();
    });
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
  // The player's cost is not the game's: the game alone, and the bot's microseconds a frame.
  state.counters["game_times_real_time"] = simSeconds / (wallSeconds - botSeconds);
  state.counters["game_us_per_frame"] = (wallSeconds - botSeconds) * 1e6 / frames;
  state.counters["bot_us_per_frame"] = botSeconds * 1e6 / frames;
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Tour)->Unit(benchmark::kSecond)->Iterations(1);

void dayFrames(benchmark::State& state, bool bullet) {
  bench::CruisingDayScene day;
  if (!day.start(state, bullet)) return;
  engine::Runtime& runtime = *day.runtime;
  // Each frame whole, and split into the game's logic and the physics steps the runtime ran; binned
  // by the hour the sun's clock shows after it.
  struct Hour {
    int frames = 0;
    double micros = 0, logic = 0;
    std::vector<double> logicFrames;
  };
  std::map<std::pair<int, int>, Hour> hours;  // by (day, hour)
  std::pair<int, int> first{-1, -1}, last{-1, -1};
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
    const DayNightCycle* clock = runtime.scene().findObjectOfType<DayNightCycle>();
    last = clock ? std::pair{clock->_days, clock->_hours} : std::pair{-1, -1};
    if (first.first < 0 && first.second < 0) first = last;
    Hour& h = hours[last];
    ++h.frames;
    h.micros += frame;
    h.logic += logic.back();
    h.logicFrames.push_back(logic.back());
  }
  if (micros.empty()) return;
  // The dearest and the quietest whole in-game hour (the first and last are cut short by the run):
  // lit street lamps at night must not stand out.
  double worst = 0, worstLogic = 0, quietestLogic = 0;
  int worstHour = -1, whole = 0;
  // On a shared machine one frame in an hour that loses the processor for a few milliseconds
  // raises that hour's mean by more than the lamps do. The same figures once more without the
  // frames that took ten times the hour's median: those waited for the processor, the game did not
  // work for them. The plain means stay the figures to meet.
  double worstSteady = 0, quietestSteady = 0;
  long leftOut = 0;
  // BUSBENCH_HOURS=1 prints every whole hour's means, for a look at how the day goes.
  const bool printHours = std::getenv("BUSBENCH_HOURS") != nullptr;
  for (const auto& [when, h] : hours) {
    if (when == first || when == last || when.second < 0 || h.frames == 0) continue;
    const double mean = h.micros / h.frames, logicMean = h.logic / h.frames;
    if (printHours)
      std::fprintf(stderr, "%s day %d %02d:00  frame %.2f us  logic %.2f us  (%d frames)\n",
                   bullet ? "Bullet" : "no physics", when.first, when.second, mean, logicMean, h.frames);
    worst = std::max(worst, mean);
    if (logicMean > worstLogic) {
      worstLogic = logicMean;
      worstHour = when.second;
    }
    std::vector<double> sorted = h.logicFrames;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    const double cut = 10 * sorted[sorted.size() / 2];
    double steadySum = 0;
    int steadyFrames = 0;
    for (double f : h.logicFrames)
      if (f <= cut) {
        steadySum += f;
        ++steadyFrames;
      }
    leftOut += h.frames - steadyFrames;
    const double steady = steadyFrames ? steadySum / steadyFrames : logicMean;
    worstSteady = std::max(worstSteady, steady);
    quietestSteady = whole ? std::min(quietestSteady, steady) : steady;
    quietestLogic = whole++ ? std::min(quietestLogic, logicMean) : logicMean;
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
  state.counters["logic_mean_us"] = logicMean;
  state.counters["logic_p99_us"] = logicP99;
  state.counters["physics_mean_us"] = physics / static_cast<double>(micros.size());
  if (whole > 0) {
    state.counters["whole_hours"] = whole;
    state.counters["worst_hour_us"] = worst;
    state.counters["worst_hour_logic_us"] = worstLogic;
    state.counters["worst_hour"] = worstHour;
    state.counters["quietest_hour_logic_us"] = quietestLogic;
    state.counters["worst_to_quietest"] = worstLogic / quietestLogic;
    state.counters["steady_worst_hour_logic_us"] = worstSteady;
    state.counters["steady_quietest_hour_logic_us"] = quietestSteady;
    state.counters["steady_worst_to_quietest"] = worstSteady / quietestSteady;
    state.counters["steady_frames_left_out"] = static_cast<double>(leftOut);
  }
}
void BM_DayScene_FrameTimes_NoPhysics(benchmark::State& state) { dayFrames(state, false); }
void BM_DayScene_FrameTimes_Bullet(benchmark::State& state) { dayFrames(state, true); }
BENCHMARK(BM_DayScene_FrameTimes_NoPhysics)->Iterations(6000);
BENCHMARK(BM_DayScene_FrameTimes_Bullet)->Iterations(6000);
// A whole in-game day and the next morning (at 1/60 s the clock steps a minute every 121 frames, so
// its day is 24 x 1,210 frames): dusk, the night with every street lamp lit, and dawn.
BENCHMARK(BM_DayScene_FrameTimes_NoPhysics)
    ->Name("BM_DayScene_FrameTimes_WholeDay_NoPhysics")
    ->Iterations(36000);
BENCHMARK(BM_DayScene_FrameTimes_Bullet)->Name("BM_DayScene_FrameTimes_WholeDay_Bullet")->Iterations(36000);

}  // namespace
