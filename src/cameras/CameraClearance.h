#pragma once
// Keeps a camera that follows the bus on the near side of the walls and houses between them.

#include "platform/Math.h"

namespace bus {

class Physics;

/// `to`, or, when something solid stands between `from` and it (or holds it), the point just before
/// that on the way from `from`.
Vec3 clearOfSolids(Physics& physics, Vec3 from, Vec3 to);

}  // namespace bus
