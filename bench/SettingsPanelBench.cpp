// The slider panel rewrites its two keys on every frame. On the save file that must cost no disk
// work while the sliders rest; for scale, the same frame with a slider moving each frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/Runtime.h"
#include "engine/store/SqliteStore.h"
#include "game/GameRegistry.h"
#include "menus/graphicsetting.h"
#include "platform/Reflect.h"
#include "platform/render/Light.h"
#include "platform/widgets/Slider.h"

namespace bus {
namespace {

namespace fs = std::filesystem;

// Both benchmarks build this fixture and time whole runtime frames; they differ only in whether a
// slider is moved before each one. The fixture wires a panel to a light and two sliders, on a
// SQLite store in a temporary folder of its own. If the store does not open, runtime and both
// sliders stay null, so a benchmark must check runtime before it touches anything else.
struct PanelOnDisk {
  // Process id and random number together keep runs from sharing a folder.
  fs::path dir = fs::temp_directory_path() / ("busgame-panelbench-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(std::random_device{}()));
  Registry registry;
  std::unique_ptr<engine::Runtime> runtime;
  Slider* graphic = nullptr;
  Slider* shadow = nullptr;

  PanelOnDisk() {
    registerGame(registry);
    engine::SqliteStore::OpenResult r = engine::SqliteStore::open(dir / "save.db");
    if (!r.store) return;
    runtime = std::make_unique<engine::Runtime>(registry, std::move(r.store));
    Scene& s = runtime->scene();
    auto& panel = s.createObject("Panel").addComponent<graphicsetting>();
    panel.sun = s.createObject("Sun").addComponent<Light>();
    graphic = &s.createObject("Graphic").addComponent<Slider>();
    shadow = &s.createObject("Shadow").addComponent<Slider>();
    for (Slider* sl : {graphic, shadow}) {
      sl->minValue = 1;
      sl->maxValue = 5;
      sl->setValue(3);
    }
    panel.graphic = *graphic;
    panel.shadow = *shadow;
    // The first frame runs untimed, so the panel has already met the starting values when
    // measuring begins.
    runtime->step();
  }
  ~PanelOnDisk() {
    // The runtime owns the store, so it must go before the folder that holds the database.
    runtime.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void BM_SliderPanelFrameResting(benchmark::State& state) {
  PanelOnDisk p;
  if (!p.runtime) return state.SkipWithError("cannot open the store");
  for (auto _ : state) p.runtime->step();
}
// Wall time, since waiting for the disk uses no processor time and would otherwise not show.
BENCHMARK(BM_SliderPanelFrameResting)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SliderPanelFrameMoving(benchmark::State& state) {
  PanelOnDisk p;
  if (!p.runtime) return state.SkipWithError("cannot open the store");
  float v = 2;
  for (auto _ : state) {
    // Goes 3, 2, 3, 2, so from the second pass on each frame finds a value unlike the last.
    v = v == 2 ? 3 : 2;
    p.shadow->setValue(v);
    p.runtime->step();
  }
}
BENCHMARK(BM_SliderPanelFrameMoving)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace bus
