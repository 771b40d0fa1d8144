#pragma once

#include "platform/physics/Collider.h"

namespace bus {

template <class T>
class ClassBuilder;

class BoxCollider : public Collider {
 public:
  /// Edge lengths in metres, before the object's scale.
  Vec3 size{1, 1, 1};

  ColliderShape shape() const override;
  static void describe(ClassBuilder<BoxCollider>& c);
};

}  // namespace bus
