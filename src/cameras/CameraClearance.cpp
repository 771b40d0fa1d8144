#include "cameras/CameraClearance.h"

#include <algorithm>
#include <optional>

#include "platform/Services.h"

namespace bus {

namespace {
/// Metres kept between the camera and the wall, so that its near plane does not cut into it.
constexpr float kMargin = 0.4f;
}  // namespace

Vec3 clearOfSolids(Physics& physics, Vec3 from, Vec3 to) {
  std::optional<float> hit = physics.firstSolid(from, to);
  if (!hit) return to;
  float length = Vec3::Distance(from, to);
  float f = length > 0 ? std::max(0.0f, *hit - kMargin / length) : 0.0f;
  return Vec3::Lerp(from, to, f);
}

Vec3 Clearance::of(Physics& physics, Vec3 from, Vec3 to) {
  std::optional<std::uint64_t> now = physics.solidsVersion();
  if (now && now == version_ && &physics == physics_ && from == from_ && to == to_) return clear_;
  clear_ = clearOfSolids(physics, from, to);
  // Read after the test, which may first have taken in colliders made since the last step.
  version_ = physics.solidsVersion();
  physics_ = &physics;
  from_ = from;
  to_ = to;
  return clear_;
}

}  // namespace bus
