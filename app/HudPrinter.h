#pragma once
// What the screen's texts say, for headless runs: every so often, the texts that changed.

#include <map>
#include <string>

#include "platform/Scene.h"

namespace bus::app {

class HudPrinter {
 public:
  explicit HudPrinter(float everySeconds) : every_(everySeconds) {}
  /// Prints the active texts that changed since the last print, when `every` seconds have passed.
  void frame(Scene& scene, double unscaledTime, int frameCount);

 private:
  float every_;
  double next_ = 0;
  std::map<std::string, std::string> shown_;
};

}  // namespace bus::app
