#pragma once
// skybox: holds the two-sky blend of the scene's sky at one value, for scenes without a clock.

#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class skybox : public SceneComponent {
 public:
  /// 0 shows the night sky, 1 the day sky.
  float skyblend = 0;

  void onFrame() override;

  static void describe(ClassBuilder<skybox>& c);
};

}  // namespace bus
