#pragma once

#include <filesystem>

#include "platform/Log.h"

namespace bus::app {

/// Plays a whole session headless from the profile screen with the bot at the controls, on a
/// fresh save unless one is given; prints a timeline and what the store holds at the end. 0 only
/// when the bot reached every goal.
/// With `record`, the run's input is saved there.
int playTour(const std::filesystem::path& sceneFolder, const std::filesystem::path& save, LogLevel logLevel,
             const std::filesystem::path& record);

}  // namespace bus::app
