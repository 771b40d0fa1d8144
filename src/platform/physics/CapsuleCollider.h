#pragma once

#include "platform/physics/Collider.h"

namespace bus {

template <class T>
class ClassBuilder;

class CapsuleCollider : public Collider {
 public:
  /// Metres.
  float radius = 0.5f;
  /// Metres end to end, caps included.
  float height = 2;
  /// The long axis in the object's frame: 0 = x, 1 = y, 2 = z.
  int direction = 1;

  ColliderShape shape() const override;
  static void describe(ClassBuilder<CapsuleCollider>& c);
};

}  // namespace bus
