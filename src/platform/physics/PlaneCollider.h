#pragma once
// PlaneCollider: endless flat ground through its object's position (and centre), facing the object's
// up. Always static: on a body it is ignored. Use it for ground that reaches farther than any road,
// rather than a huge box, which wheel rays can miss.

#include "platform/physics/Collider.h"

namespace bus {

template <class T>
class ClassBuilder;

class PlaneCollider : public Collider {
 public:
  ColliderShape shape() const override;
  static void describe(ClassBuilder<PlaneCollider>& c);
};

}  // namespace bus
