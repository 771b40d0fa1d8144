#pragma once
// Rotator: spins its object at a constant rate about its own axes.

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class Rotator : public SceneComponent {
 public:
  /// This object's transform, taken at begin.
  Ref<Transform> target;
  /// Rotation axis and its weights.
  Vec3 dir;
  /// Degrees per second per unit of `dir`.
  float speed = 100;

  void onBegin() override;
  void onFrame() override;

  static void describe(ClassBuilder<Rotator>& c);
};

}  // namespace bus
