#pragma once
// App services of a window: the device's files as headless, but quit closes the window, a new
// resolution resizes it, links open in the desktop's browser and the screen is the window's size.

#include "engine/headless/HeadlessApp.h"

struct SDL_Window;

namespace bus::engine {

/// Whether a window manager looks after the window (always, away from X).
bool windowManagerRuns(SDL_Window* window);

class WindowApp : public HeadlessApp {
 public:
  explicit WindowApp(SDL_Window* window) : window_(window) {}

  void openUrl(std::string_view url) override;
  void setResolution(int width, int height, bool fullScreen) override;
  int screenWidth() const override;
  int screenHeight() const override;
  /// From the display's reported density; in the browser, from its CSS pixel, about a 160th of an
  /// inch on a phone.
  float pixelsPerMillimetre() const override;

  /// The window is gone: from now on the app answers as headless.
  void detach() { window_ = nullptr; }

 private:
  SDL_Window* window_;
};

}  // namespace bus::engine
