#pragma once
// Collider: the shape of an object for collisions, zones and line tests. A solid collider on a body
// (or below one) moves with it; without a body it is static. A trigger is a zone: it reports
// onZoneEnter, onZoneStay and onZoneExit instead of blocking, to the components of both objects
// (and of their bodies' objects), once at least one side has a body.

#include "platform/Math.h"
#include "platform/physics/PhysicsPort.h"

namespace bus {

class RigidBody;

/// What a collider's shape is, in its object's frame before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Plane };
  Kind kind = Kind::Box;
  /// Box: full edge lengths.
  Vec3 size{1, 1, 1};
  /// Sphere and capsule.
  float radius = 0.5f;
  /// Capsule: end to end, caps included.
  float height = 2;
  /// Capsule: its long axis, 0 = x, 1 = y, 2 = z.
  int axis = 1;
};

class Collider : public PhysicsPort {
 public:
  /// A zone that reports overlaps and blocks nothing.
  bool isTrigger = false;
  /// Where the shape sits in the object's frame.
  Vec3 center;

  virtual ColliderShape shape() const = 0;
  /// The body this collider moves with: on its object or the nearest parent; null when static.
  RigidBody* attachedRigidbody() const;
};

}  // namespace bus
