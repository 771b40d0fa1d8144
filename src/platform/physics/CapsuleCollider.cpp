/*
 * Copies a capsule's current measures into a shape and registers its fields by name.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/Reflect.h"

namespace bus {

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = radius;
  // Caps are included: the defaults leave a straight part of 2 - 2 * 0.5 = 1 metre.
  s.height = height;
  // Both sides number the axes alike, so no conversion is needed.
  s.axis = direction;
  return s;
}

void CapsuleCollider::describe(ClassBuilder<CapsuleCollider>& c) {
  c.field("isTrigger", &CapsuleCollider::isTrigger)
      .field("center", &CapsuleCollider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

}  // namespace bus
