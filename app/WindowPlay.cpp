#include "app/WindowPlay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace bus::app {

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

int playInWindow(engine::Window& window, engine::Runtime& runtime, const WindowLimit& limit,
                 const std::filesystem::path& screenshot) {
#ifdef __EMSCRIPTEN__
  // The browser asks for each frame when it can show one; a loop here would never let it. This does
  // not return, and what the caller holds stays as it is, for the frames.
  auto frame = [](void* w) {
    if (!static_cast<engine::Window*>(w)->frame()) emscripten_cancel_main_loop();
  };
  emscripten_set_main_loop_arg(frame, &window, 0, true);
#endif
  const bool bounded = limit.frames || limit.seconds;
  const std::optional<int> frames = limit.frames;
  // Frames take the real time, so a time limit is a time, not a count of sixtieths.
  auto timeUp = [&] { return limit.seconds && runtime.time().unscaledTime >= *limit.seconds - 1e-4f; };
  for (int n = 0; (!frames || n < *frames) && !timeUp(); ++n) {
    bool last = frames && n + 1 == *frames;
    if (last && !screenshot.empty()) window.captureNextFrame(screenshot);
    if (!window.frame()) break;
  }
  // Which frame ends the time is known only once it has run: the picture is of one frame more.
  if (limit.seconds && !limit.frames && !screenshot.empty()) {
    window.captureNextFrame(screenshot);
    window.frame();
  }
  if (!window.captureError().empty()) {
    std::cerr << "busgame: " << window.captureError() << "\n";
    return 1;
  }
  if (bounded) {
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
  if (!screenshot.empty() && bounded) std::cout << "screenshot: " << screenshot.string() << "\n";
  return 0;
}

}  // namespace bus::app
