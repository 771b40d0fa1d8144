#pragma once
// Slider: a value between a minimum and a maximum; a change sends the new value.

#include "platform/Events.h"
#include "platform/Math.h"
#include "platform/SceneComponent.h"
#include "platform/widgets/Canvas.h"

namespace bus {

class Slider : public SceneComponent {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  bool interactable = true;
  EventList onValueChanged;

  /// Clamps (and rounds, for whole numbers); a change calls onValueChanged, unless told not to.
  void setValue(float v, bool notify = true) {
    v = Clamp(v, minValue, maxValue);
    if (wholeNumbers) v = RoundHalfEven(v);
    if (v == value) return;
    value = v;
    if (notify) onValueChanged.invoke(v);
  }
  /// The player dragging the handle to `v`.
  void drag(float v) {
    if (interactable && playerCanReach(*this)) setValue(v);
  }

  static void describe(ClassBuilder<Slider>& c);
};

}  // namespace bus
