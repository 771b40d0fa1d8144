#pragma once
// A game controller as the driving controls read it: the right trigger is the gas, the left one
// the brake, the left stick steers, and it tilts the "phone" for the tilt controls too.

#include <cstdint>

#include "platform/Math.h"

namespace bus::engine {

/// The controller's axes, as SDL reads them (-32768 … 32767; the triggers 0 … 32767).
struct ControllerAxes {
  std::int16_t leftX = 0, leftY = 0, leftTrigger = 0, rightTrigger = 0;
};

struct ControllerInput {
  /// Gas minus brake, -1 … 1: what the "Vertical" axis carries.
  float vertical = 0;
  /// Steering, -1 (left) … 1: the "Horizontal" axis.
  float horizontal = 0;
  /// The accelerometer, in units of gravity: lying flat, tilted by the stick.
  Vec3 acceleration{0, 0, -1};
};

/// Small movements around the rest position count as none: sticks and triggers never rest at 0.
ControllerInput mapController(const ControllerAxes& axes);

}  // namespace bus::engine
