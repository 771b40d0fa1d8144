#pragma once
// SmoothFollow2: keeps its object on the vehicle tagged "Player", without turning it.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

template <class T>
class ClassBuilder;

class SmoothFollow2 : public SceneComponent {
 public:
  Ref<Transform> target;

  void onBegin() override;
  void onFrame() override;

  static void describe(ClassBuilder<SmoothFollow2>& c);
};

}  // namespace bus
