// Frame cost against the number of components, lookups against the size of the scene, and reading a
// scene file against the number of objects in it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/store/MemoryStore.h"
#include "platform/Reflect.h"

namespace bus {
namespace {

// Each benchmark builds its scene or its input before the timed loop, so only the repeated call is
// measured. The frame and lookup cases go through World, which pairs a registry with a runtime on
// an in-memory store, so no save file takes part. Trivial does next to nothing per frame, which
// leaves the engine's own cost of reaching a component. The scene file case needs no World and
// calls the loader directly.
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
  // One frame goes untimed, so that work done only on the first step stays out of the figures.
  w.runtime->step();
  for (auto _ : state) w.runtime->step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // A rate turned over gives seconds per component: 1,000 components in a 10 us frame come out as
  // 1e-8, printed as 10n.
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
  // Created last, so a search in creation order would have to pass all the other objects first.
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

// Reading grows with the file, not with its square: a large hand-made file must not hang the game.
void BM_ReadSceneFile(benchmark::State& state) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("busgame-bench-scene-" + std::to_string(::getpid()) + ".json");
  {
    // The stream lives only in this block, so the file is flushed and closed before the first
    // read.
    std::ofstream out(file);
    out << "{\"objects\": [";
    for (int i = 0; i < state.range(0); ++i) out << (i ? ", " : "") << "{\"name\": \"Box" << i << "\"}";
    out << "]}";
  }
  for (auto _ : state) {
    Json doc;
    std::string error;
    benchmark::DoNotOptimize(engine::SceneLoader::readFile(file, doc, error));
  }
  std::filesystem::remove(file);
  state.SetComplexityN(state.range(0));
}
// Each size doubles the one before: from 50,000 to 200,000 objects linear reading takes 4 times as
// long, quadratic 16 times.
BENCHMARK(BM_ReadSceneFile)->Arg(50'000)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace bus
