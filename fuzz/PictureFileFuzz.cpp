// Any bytes as a player's picture file: decoded into a texture or refused with a reason, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/headless/HeadlessApp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Made and removed for each input, so that no run leaves its folder behind.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("busgame-picture-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "mnt/sdcard/Pictures");
  std::ofstream(root / "mnt/sdcard/Pictures/p.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  bus::engine::HeadlessApp app;
  app.setStorageRoot(root);
  auto request = app.requestTexture("file:///mnt/sdcard/Pictures/p.png");
  if (request->error.empty() && request->pixels.size() != static_cast<std::size_t>(request->width) *
                                                              static_cast<std::size_t>(request->height) * 4)
    __builtin_trap();
  std::filesystem::remove_all(root);
  return 0;
}
