#pragma once
// Frame time as the game sees it; the runtime advances it once per frame.

namespace bus {

struct LocalDateTime {
  int year = 2026, month = 1, day = 1;
  int hour = 12, minute = 0, second = 0;
};

struct Time {
  /// Scaled seconds of the current frame (0 while timeScale is 0).
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  /// Scaled seconds since the game started.
  double time = 0;
  double unscaledTime = 0;
  /// 1 runs at normal speed, 0 stops game time and physics; the game writes it.
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  int frameCount = 0;
  /// The wall clock's local date and time, as the device shows it.
  LocalDateTime now;
};

}  // namespace bus
