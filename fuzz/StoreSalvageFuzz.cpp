// A real save file with damage in it: opened, or moved aside with what still reads salvaged into a fresh
// store, never a crash. The seeds are saves the game wrote (after a tour, a drive, and one of many pages),
// so the fuzzer's changes land in real pages instead of in files SQLite never opens. Each run is only
// the open and a read of every value, in a memory-backed folder when there is one, so that syncing the
// file costs nothing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/store/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

fs::path workFolder() {
  std::error_code ec;
  const fs::path memory = "/dev/shm";
  const fs::path base = fs::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0
                            ? memory
                            : fs::temp_directory_path();
  return base / ("busgame-salvage-fuzz-" + std::to_string(getpid()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path folder = workFolder();
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / "save.db";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    auto opened = bus::engine::SqliteStore::open(file);
    if (opened.store)
      for (const auto& e : opened.store->entries()) opened.store->getString(e.key);
  }
  fs::remove_all(folder);
  return 0;
}
