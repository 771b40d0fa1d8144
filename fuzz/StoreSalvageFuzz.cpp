// A good save file with some of its bytes overwritten: opened, or moved aside with what still reads
// salvaged into a fresh store, never a crash. The input is a list of patches (two bytes of offset, one
// of value), so that the fuzzer damages a real file's pages instead of writing files SQLite never opens.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

std::vector<char> readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A save of a few hundred keys of every type, spread over several pages.
const std::vector<char>& goodSave(const fs::path& folder) {
  static const std::vector<char> bytes = [&] {
    fs::path file = folder / "good.db";
    {
      auto opened = bus::engine::SqliteStore::open(file);
      for (int i = 0; i < 300; ++i) {
        const std::string key = "key" + std::to_string(i);
        if (i % 3 == 0) opened.store->setInt(key, i * 7919);
        if (i % 3 == 1) opened.store->setFloat(key, static_cast<float>(i) / 7);
        if (i % 3 == 2)
          opened.store->setString(key, std::string(static_cast<std::size_t>(i % 40), 'a' + i % 26));
      }
      opened.store->commit();
    }
    return readAll(file);
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path folder = fs::temp_directory_path() / ("busgame-salvage-fuzz-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::vector<char> bytes = goodSave(folder);
  for (std::size_t i = 0; i + 3 <= size && !bytes.empty(); i += 3) {
    const std::size_t offset = (static_cast<std::size_t>(data[i]) << 8 | data[i + 1]) * 7 % bytes.size();
    bytes[offset] = static_cast<char>(data[i + 2]);
  }
  const fs::path file = folder / "save.db";
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  {
    auto opened = bus::engine::SqliteStore::open(file);
    if (opened.store) {
      for (const auto& e : opened.store->entries()) opened.store->getString(e.key);
      opened.store->setInt("rp", 1);
      opened.store->commit();
    }
  }
  fs::remove_all(folder);
  return 0;
}
