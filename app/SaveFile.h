#pragma once

#include <filesystem>
#include <memory>

#include "engine/Runtime.h"
#include "engine/store/SqliteStore.h"

namespace bus::app {

/// The exit status of a run whose progress did not all reach the save file.
constexpr int kExitNotSaved = 4;

/// Opens the save file, telling the player on stderr what happened to a damaged one; null (with the
/// reason printed) when it cannot be opened.
std::unique_ptr<engine::SqliteStore> openSaveFile(const std::filesystem::path& file);

/// Warns in the runtime's log, once, when saving starts failing, and notes when it works again.
void reportSaveProblems(engine::Runtime& runtime);

/// The last save of a run: commits what is pending and returns `code`, or, when the progress could not
/// be saved, says so on stderr and returns kExitNotSaved.
int finishSave(KeyValueStore& store, int code);

}  // namespace bus::app
