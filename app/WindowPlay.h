#pragma once

#include <filesystem>
#include <optional>

#include "engine/window/Window.h"

namespace bus::app {

/// Plays the runtime's scene in its window until the player closes it (or for `frames` frames),
/// then saves a screenshot of the last frame if asked. Returns the exit code.
int playInWindow(engine::Window& window, std::optional<int> frames, const std::filesystem::path& screenshot);

/// Whether this session has a display to open a window on.
bool displayAvailable();

}  // namespace bus::app
