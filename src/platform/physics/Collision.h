#pragma once
// What onHit hands over: the other side of a first contact between two solid colliders.

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace bus {

struct Collision {
  /// The other side's body object, or its collider's object when it has no body.
  Ref<GameObject> gameObject;
  /// The other side's collider that touched first.
  Ref<Collider> collider;
  /// The other side's body; empty for static colliders.
  Ref<RigidBody> rigidbody;
  /// m/s: how fast the other side moved relative to this one at the contact, just before it.
  Vec3 relativeVelocity;
  /// A contact point, world space.
  Vec3 point;
  /// The contact normal, pointing from the other side towards this one.
  Vec3 normal;
};

}  // namespace bus
