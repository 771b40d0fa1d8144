#pragma once

#include <filesystem>
#include <memory>

#include "engine/store/SqliteStore.h"

namespace bus::app {

/// Opens the save file, telling the player on stderr what happened to a damaged one; null (with the
/// reason printed) when it cannot be opened.
std::unique_ptr<engine::SqliteStore> openSaveFile(const std::filesystem::path& file);

}  // namespace bus::app
