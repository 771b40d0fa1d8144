// One frame of the driving scene with every component of it running: the bus's drive model, engine
// sound, dashboard and fuel, driver input on the touch controls, steering wheel, cameras. Once with
// physics left out (the game logic alone) and once on the Bullet backend.

#include "bench/DayScene.h"

namespace {

using namespace bus;

void driveDayScene(benchmark::State& state, bool bullet) {
  bench::CruisingDayScene day;
  if (!day.start(state, bullet)) return;
  engine::Runtime& runtime = *day.runtime;
  for (auto _ : state) {
    day.act();
    runtime.step();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_DayScene_Frame_NoPhysics(benchmark::State& state) { driveDayScene(state, false); }
void BM_DayScene_Frame_Bullet(benchmark::State& state) { driveDayScene(state, true); }

}  // namespace

BENCHMARK(BM_DayScene_Frame_NoPhysics);
BENCHMARK(BM_DayScene_Frame_Bullet);
