#pragma once

#include <filesystem>

#include "platform/Log.h"

namespace bus::app {

/// Plays a whole session headless from the profile screen, through the same buttons a player
/// presses (scenes/inputs/tour.txt), on a fresh save unless one is given; prints what happened.
/// With `record`, the run's input is saved there.
int playTour(const std::filesystem::path& sceneFolder, const std::filesystem::path& save, LogLevel logLevel,
             const std::filesystem::path& record);

}  // namespace bus::app
