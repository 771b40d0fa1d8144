// One frame of the driving scene in a window of 1280 × 720, drawn with OpenGL (here on the software
// renderer), the bot driving with its headlights on: the game, physics on Bullet, and drawing, with
// each one's share per frame and the process's time on all cores as counters. By day, at night
// (street lamps lit) and by day without the sun's shadows. Skipped where there is no display.

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

#include "bench/DayScene.h"
#include "body/lightsystem.h"
#include "engine/window/Window.h"
#include "menus/PauseMen.h"
#include "platform/animation/Animator.h"
#include "platform/render/Light.h"
#include "world/DayNightCycle.h"

namespace {

using namespace bus;

enum Lighting { kDay, kNight, kNoShadows };

/// The scene as the clock leaves it once night has faded in, with the headlights on.
void makeNight(engine::Runtime& runtime) {
  auto* clock = runtime.scene().findObjectOfType<DayNightCycle>();
  auto* lamps = runtime.scene().findObjectOfType<lightsystem>();
  if (!clock || !lamps) return;
  clock->_hours = 21;
  clock->_dayPhases = DayNightCycle::DayPhases::Night;
  if (auto* sun = clock->getComponent<Light>()) sun->intensity = clock->_nightSunIntensity;
  runtime.rendering().ambientIntensity = clock->_nightAmbientIntensity;
  clock->_skyboxBlendFactor = clock->_nightSkyboxBlendFactor;
  if (auto& sky = runtime.rendering().skybox) sky->setFloat("_Blend", clock->_nightSkyboxBlendFactor);
  if (auto* a = clock->anim.get()) a->SetBool("on", true);
  lamps->_headlight = true;
}

void BM_DayScene_Window_Frame(benchmark::State& state) {
  const auto light = static_cast<Lighting>(state.range(0));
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
  if (light == kNoShadows)
    for (Light* l : day.runtime->scene().findObjectsOfType<Light>()) l->shadows = LightShadows::None;
  // Shaders compile and pictures upload on first use, and the start's "Get ready" veil covers the
  // screen for its first second and a half: the frames measured are those of the drive after it.
  const auto* start = day.runtime->scene().findObjectOfType<PauseMen>();
  for (int i = 0; i < 10 || (start && !start->started && i < 600); ++i) {
    day.act();
    window->frame();
  }
  if (light == kNight) makeNight(*day.runtime);
  const engine::FrameTimes before = window->frameTimes();
  // The process's time on every core, the software renderer's threads included.
  const std::clock_t cpuBefore = std::clock();
  for (auto _ : state) {
    day.act();
    if (!window->frame()) break;
  }
  const engine::FrameTimes& after = window->frameTimes();
  const double frames = std::max(1, after.frames - before.frames);
  state.counters["game_ms"] = (after.logic - before.logic) / frames * 1000;
  state.counters["physics_ms"] = (after.physics - before.physics) / frames * 1000;
  state.counters["drawing_ms"] = (after.drawing - before.drawing) / frames * 1000;
  state.counters["cpu_ms"] = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC / frames * 1000;
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_DayScene_Window_Frame)
    ->ArgName("light")
    ->Arg(kDay)
    ->Arg(kNight)
    ->Arg(kNoShadows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
