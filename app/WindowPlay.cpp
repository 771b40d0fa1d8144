#include "app/WindowPlay.h"

#include <algorithm>
#include <cstdio>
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
  if (frames) {
    const engine::FrameTimes& t = window.frameTimes();
    const double n = std::max(1, t.frames);
    const double total = (t.logic + t.physics + t.drawing) / n;
    char line[200];
    std::snprintf(
        line, sizeof line,
        "frame times over %d frames: %.2f ms (%.1f fps): game %.2f ms, physics %.2f ms, drawing %.2f ms\n",
        t.frames, total * 1000, total > 0 ? 1 / total : 0.0, t.logic / n * 1000, t.physics / n * 1000,
        t.drawing / n * 1000);
    std::cout << line;
  }
  if (!screenshot.empty() && frames) std::cout << "screenshot: " << screenshot.string() << "\n";
  return 0;
}

}  // namespace bus::app
