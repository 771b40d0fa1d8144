#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "engine/Runtime.h"

namespace bus::app {

/// Plays the runtime's scene in a window until the player closes it (or for `frames` frames), then
/// saves a screenshot of the last frame if asked; `script`, when set, adds its input after the
/// player's each frame. Returns the exit code; 3 when no window could open.
int playInWindow(engine::Runtime& runtime, std::optional<int> frames, const std::filesystem::path& screenshot,
                 std::function<void(engine::Runtime&)> script = {});

/// Whether this session has a display to open a window on.
bool displayAvailable();

}  // namespace bus::app
