#pragma once
// Keeps a camera that follows the bus on the near side of the walls and houses between them.

#include <cstdint>
#include <optional>

#include "platform/Math.h"

namespace bus {

class Physics;

/// `to`, or, when something solid stands between `from` and it (or holds it), the point just before
/// that on the way from `from`.
Vec3 clearOfSolids(Physics& physics, Vec3 from, Vec3 to);

/// One camera's last answer, given again while neither end of its line nor any solid has moved:
/// a bus waiting at a stop costs its cameras no line test.
class Clearance {
 public:
  Vec3 of(Physics& physics, Vec3 from, Vec3 to);

 private:
  const Physics* physics_ = nullptr;
  std::optional<std::uint64_t> version_;
  Vec3 from_, to_, clear_;
};

}  // namespace bus
