#include "engine/window/Controller.h"

#include <algorithm>
#include <cmath>

namespace bus::engine {

namespace {

constexpr float kDeadZone = 0.15f;

/// -1 … 1 (or 0 … 1), the dead zone cut away and the rest stretched to the full range.
float shaped(std::int16_t raw) {
  float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  float magnitude = std::fabs(v);
  if (magnitude <= kDeadZone) return 0;
  return std::copysign((magnitude - kDeadZone) / (1 - kDeadZone), v);
}

}  // namespace

ControllerInput mapController(const ControllerAxes& axes) {
  ControllerInput in;
  float gas = std::max(0.0f, shaped(axes.rightTrigger));
  float brake = std::max(0.0f, shaped(axes.leftTrigger));
  in.vertical = std::clamp(gas - brake, -1.0f, 1.0f);
  in.horizontal = shaped(axes.leftX);
  in.acceleration = {in.horizontal, 0, -1};
  return in;
}

}  // namespace bus::engine
