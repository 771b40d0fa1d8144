#include "app/SaveFile.h"

#include <iostream>

namespace bus::app {

std::unique_ptr<engine::SqliteStore> openSaveFile(const std::filesystem::path& file) {
  auto opened = engine::SqliteStore::open(file);
  for (const auto& note : opened.notes) std::cerr << "busgame: " << note << "\n";
  if (!opened.store) std::cerr << "busgame: " << opened.error << "\n";
  return std::move(opened.store);
}

}  // namespace bus::app
