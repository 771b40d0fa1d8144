#pragma once

#include "platform/physics/Collider.h"

namespace bus {

template <class T>
class ClassBuilder;

class SphereCollider : public Collider {
 public:
  /// Metres, before the object's largest scale.
  float radius = 0.5f;

  ColliderShape shape() const override;
  static void describe(ClassBuilder<SphereCollider>& c);
};

}  // namespace bus
