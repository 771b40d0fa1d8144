// One frame of the driving scene in a window of 1280 × 720, drawn with OpenGL (here on the software
// renderer): the game, physics on Bullet, and drawing, with each one's share per frame as counters.
// Skipped where there is no display.

#include <algorithm>
#include <memory>
#include <string>

#include "bench/DayScene.h"
#include "engine/window/Window.h"

namespace {

using namespace bus;

void BM_DayScene_Window_Frame(benchmark::State& state) {
  bench::CruisingDayScene day;
  std::string error;
  // Declared after the scene, so that it goes first: a window must go before the runtime it shows.
  std::unique_ptr<engine::Window> window = engine::Window::open(1280, 720, error);
  if (!window) {
    state.SkipWithError(("skipped, no window: " + error).c_str());
    return;
  }
  if (!day.start(state, true, window->backends())) return;
  window->attach(*day.runtime);
  // Fixed frame times, so that every frame does the same work whatever the last one took.
  window->setRealTime(false);
  for (int i = 0; i < 10; ++i) window->frame();  // shaders compile and pictures upload on first use
  const engine::FrameTimes before = window->frameTimes();
  for (auto _ : state)
    if (!window->frame()) break;
  const engine::FrameTimes& after = window->frameTimes();
  const double frames = std::max(1, after.frames - before.frames);
  state.counters["game_ms"] = (after.logic - before.logic) / frames * 1000;
  state.counters["physics_ms"] = (after.physics - before.physics) / frames * 1000;
  state.counters["drawing_ms"] = (after.drawing - before.drawing) / frames * 1000;
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_DayScene_Window_Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
