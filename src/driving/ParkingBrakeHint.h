#pragma once
// ParkingBrakeHint: the first GAS press that the parking brake holds back shows a short hint to
// release it; once the brake is let go, the next time it holds the hint may show again. Left unset,
// the input is the scene's InputSystem.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class GameObject;
class InputSystem;

class ParkingBrakeHint : public SceneComponent {
 public:
  Ref<InputSystem> input;
  Ref<GameObject> hint;
  /// How long the hint stays, seconds.
  float showSeconds = 3;

  void onBegin() override;
  void onFrame() override;

  static void describe(ClassBuilder<ParkingBrakeHint>& c);

 private:
  bool shownForThisHold_ = false;
  float left_ = 0;
};

}  // namespace bus
