// The save store at frame rates. The file goes under the temp directory; point TMPDIR at the disk the
// game will save to, since the commit cases are dominated by its fsync.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using bus::engine::SqliteStore;

constexpr int kKeys = 100;

std::vector<std::string> makeKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("progress.route" + std::to_string(i) + ".bestTime");
  return keys;
}

// A store with kKeys ints already committed, in a folder removed afterwards.
class BenchStore {
 public:
  BenchStore() : keys(makeKeys()) {
    dir_ = fs::temp_directory_path() / ("busgame-storebench-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(std::random_device{}()));
    SqliteStore::OpenResult r = SqliteStore::open(dir_ / "save.db");
    store = std::move(r.store);
    if (!store) return;
    for (const std::string& k : keys) store->setInt(k, 1);
    store->commit();
  }
  ~BenchStore() {
    store.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  std::vector<std::string> keys;
  std::unique_ptr<SqliteStore> store;

 private:
  fs::path dir_;
};

// A frame that rewrites every value it tracks although none changed; commit has nothing to do.
void BM_SqliteUnchangedWrites(benchmark::State& state) {
  BenchStore b;
  if (!b.store) return state.SkipWithError("cannot open the store");
  for (auto _ : state) {
    for (const std::string& k : b.keys) b.store->setInt(k, 1);
    b.store->commit();
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_SqliteUnchangedWrites);

// What an unchanged write should cost: one lookup and compare in a hash map.
void BM_HashMapUpdate(benchmark::State& state) {
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, Hash, std::equal_to<>> map;
  const std::vector<std::string> keys = makeKeys();
  for (const std::string& k : keys) map[k] = 1;
  for (auto _ : state) {
    for (const std::string& k : keys) {
      auto it = map.find(std::string_view(k));
      if (it->second != 1) it->second = 1;
      benchmark::DoNotOptimize(it->second);
    }
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_HashMapUpdate);

// A frame with one changed value: one synced transaction per write.
void BM_SqliteChangedWriteCommitEach(benchmark::State& state) {
  BenchStore b;
  if (!b.store) return state.SkipWithError("cannot open the store");
  int n = 1;
  for (auto _ : state) {
    b.store->setInt(b.keys[0], ++n);
    b.store->commit();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteChangedWriteCommitEach)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A frame that changes many values at once, e.g. the end of a route.
void BM_SqliteChangedWritesBatch100(benchmark::State& state) {
  BenchStore b;
  if (!b.store) return state.SkipWithError("cannot open the store");
  int n = 1;
  for (auto _ : state) {
    ++n;
    for (const std::string& k : b.keys) b.store->setInt(k, n);
    b.store->commit();
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_SqliteChangedWritesBatch100)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SqliteReads(benchmark::State& state) {
  BenchStore b;
  if (!b.store) return state.SkipWithError("cannot open the store");
  for (auto _ : state) {
    for (const std::string& k : b.keys) benchmark::DoNotOptimize(b.store->getInt(k));
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_SqliteReads);

}  // namespace
