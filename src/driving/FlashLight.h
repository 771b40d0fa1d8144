#pragma once
// FlashLight: flashes whichever of two lights (left, right) is nearer a target point, such as the
// next checkpoint: its intensity goes 0, then 1, each for flashTime seconds, the lamp starting dark.

#include <vector>

#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

template <class T>
class ClassBuilder;
class Light;

class FlashLight : public SceneComponent {
 public:
  /// Element 0 the left light, element 1 the right one.
  std::vector<Ref<Light>> flashLights;
  /// Metres from the right light to the target, as measured last.
  float distanceRight = 0;
  float distanceLeft = 0;
  /// Taken from the lights once, at the end of the first frame.
  Ref<Transform> tLeft;
  Ref<Transform> tRight;
  Ref<Transform> tTarget;
  /// Seconds of each half of a flash.
  float flashTime = 0.47f;
  /// Only while set does the nearer side get picked; a running flash goes on either way.
  bool isActive = false;
  /// Which flashing routine was started last.
  bool fRight = false;
  bool fLeft = false;

  void onBegin() override;
  void onFrame() override;

  void SetTarget(Ref<Transform> newTarget) { tTarget = newTarget; }

  TimedRoutine RightFlashing();
  TimedRoutine LeftFlashing();

  static void describe(ClassBuilder<FlashLight>& c);

 private:
  TimedRoutine takeLightTransforms();
  /// Element `i` of flashLights, or null.
  Light* lamp(std::size_t i) const;
};

}  // namespace bus
