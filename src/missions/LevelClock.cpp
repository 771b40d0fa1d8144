/*
 * Turns level times and numbers into text and runs the countdown on minutes and seconds that the
 * caller owns.
 */
#include "missions/LevelClock.h"

#include <charconv>
#include <cmath>

#include "platform/FloatText.h"

namespace bus {

namespace {
std::string twoDigits(float value) {
  long whole = value > 0 ? static_cast<long>(std::floor(value)) : 0;
  std::string s = std::to_string(whole);
  return whole < 10 ? "0" + s : s;
}
}  // namespace

std::string formatClock(float minutes, float seconds) {
  return twoDigits(minutes) + ":" + twoDigits(seconds);
}

bool runCountdown(float& minutes, float& seconds, float frameSeconds) {
  // The frame that uses up the time still returns true and can leave seconds slightly below zero;
  // the next call then returns false.
  if (seconds <= 0 && minutes < 1) return false;
  seconds -= frameSeconds;
  // A minute lasts sixty seconds: 01:00 is followed by 00:59.
  while (seconds < 0 && minutes >= 1) {
    minutes -= 1;
    seconds += 60;
  }
  return true;
}

std::string plainNumber(float value) {
  // The bound keeps the cast to long in range.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e9f)
    return std::to_string(static_cast<long>(value));
  char buf[32];
  auto [end, ec] = floatToChars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace bus
