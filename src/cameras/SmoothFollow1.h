#pragma once
// SmoothFollow1: the plain chase camera. After every other step of the frame it eases towards a
// place behind and above its target at a fixed rate, and looks at the target.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

template <class T>
class ClassBuilder;

class SmoothFollow1 : public SceneComponent {
 public:
  Ref<Transform> target;
  /// Metres behind and above the target.
  float distance = 10;
  float height = 5;
  /// Per second.
  float heightDamping = 2;
  float rotationDamping = 3;

  void onLateFrame() override;
  void Main() {}

  static void describe(ClassBuilder<SmoothFollow1>& c);
};

}  // namespace bus
