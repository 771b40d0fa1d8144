// Frame cost against the number of components, and lookups against the size of the scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "engine/store/MemoryStore.h"
#include "platform/Reflect.h"

namespace bus {
namespace {

class Trivial : public SceneComponent {
 public:
  float value = 0;
  void onFrame() override { value += time().deltaTime; }
};

struct World {
  Registry registry;
  std::unique_ptr<engine::Runtime> runtime;
  World() { runtime = std::make_unique<engine::Runtime>(registry, std::make_unique<engine::MemoryStore>()); }
  Scene& scene() { return runtime->scene(); }
};

void BM_FrameWithTrivialComponents(benchmark::State& state) {
  World w;
  for (int i = 0; i < state.range(0); ++i)
    w.scene().createObject("o" + std::to_string(i)).addComponent<Trivial>();
  w.runtime->step();
  for (auto _ : state) w.runtime->step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithTrivialComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void fill(World& w, int objects) {
  for (int i = 0; i < objects; ++i) {
    GameObject& o = w.scene().createObject("o" + std::to_string(i));
    o.setTag(i % 10 == 0 ? "Road" : "Untagged");
  }
  w.scene().createObject("Bus").setTag("Player");
}

void BM_FindByName(benchmark::State& state) {
  World w;
  fill(w, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(w.scene().find("Bus"));
}
BENCHMARK(BM_FindByName)->Arg(1000)->Arg(100000);

void BM_FindByTag(benchmark::State& state) {
  World w;
  fill(w, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(w.scene().findWithTag("Player"));
}
BENCHMARK(BM_FindByTag)->Arg(1000)->Arg(100000);

}  // namespace
}  // namespace bus
