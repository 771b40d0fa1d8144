#pragma once

#include <filesystem>
#include <optional>

#include "engine/Runtime.h"
#include "engine/window/Window.h"

namespace bus::app {

/// How long a window plays: until the player closes it, or for so many frames or seconds.
struct WindowLimit {
  std::optional<int> frames;
  std::optional<float> seconds;
};

/// Plays the runtime's scene in its window within `limit`, then saves a screenshot of the last
/// frame if asked. Returns the exit code.
int playInWindow(engine::Window& window, engine::Runtime& runtime, const WindowLimit& limit,
                 const std::filesystem::path& screenshot);

/// Whether this session has a display to open a window on.
bool displayAvailable();

}  // namespace bus::app
