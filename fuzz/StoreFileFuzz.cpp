// Any bytes as a save file: opened, or moved aside and replaced by a fresh store, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/store/SqliteStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("busgame-store-fuzz-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::path file = folder / "save.db";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  auto opened = bus::engine::SqliteStore::open(file);
  if (opened.store) {
    for (const auto& e : opened.store->entries()) opened.store->getString(e.key);
    opened.store->setInt("rp", 1);
    opened.store->commit();
  }
  opened.store.reset();
  std::filesystem::remove_all(folder);
  return 0;
}
