/*
 * Builds a box's shape from its current size on each call and registers its fields by name.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/Reflect.h"

namespace bus {

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  // center and isTrigger have no place in the shape; read them from the collider.
  s.size = size;
  return s;
}

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
  c.field("isTrigger", &BoxCollider::isTrigger)
      .field("center", &BoxCollider::center)
      .field("size", &BoxCollider::size);
}

}  // namespace bus
