/*
 * Describes a sphere to the engine by kind and radius. The radius goes out as stored, without the
 * object's scale applied.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/Reflect.h"

namespace bus {

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = radius;
  return s;
}

void SphereCollider::describe(ClassBuilder<SphereCollider>& c) {
  c.field("isTrigger", &SphereCollider::isTrigger)
      .field("center", &SphereCollider::center)
      .field("radius", &SphereCollider::radius);
}

}  // namespace bus
