#include "app/WindowPlay.h"

#include <cstdlib>
#include <iostream>

namespace bus::app {

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

int playInWindow(engine::Window& window, std::optional<int> frames, const std::filesystem::path& screenshot) {
  for (int n = 0; !frames || n < *frames; ++n) {
    bool last = frames && n + 1 == *frames;
    if (last && !screenshot.empty()) window.captureNextFrame(screenshot);
    if (!window.frame()) break;
  }
  if (!window.captureError().empty()) {
    std::cerr << "busgame: " << window.captureError() << "\n";
    return 1;
  }
  if (!screenshot.empty() && frames) std::cout << "screenshot: " << screenshot.string() << "\n";
  return 0;
}

}  // namespace bus::app
