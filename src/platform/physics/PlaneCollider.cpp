/*
 * Describes endless ground to the engine by its kind alone, and reflects just the trigger flag and
 * centre.
 */
#include "platform/physics/PlaneCollider.h"

#include "platform/Reflect.h"

namespace bus {

ColliderShape PlaneCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Plane;
  return s;
}

void PlaneCollider::describe(ClassBuilder<PlaneCollider>& c) {
  c.field("isTrigger", &PlaneCollider::isTrigger).field("center", &PlaneCollider::center);
}

}  // namespace bus
