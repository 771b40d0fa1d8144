#pragma once
// Toggle: an on/off switch; a change sends the new state to its bound operations.

#include "platform/Events.h"
#include "platform/SceneComponent.h"
#include "platform/widgets/Canvas.h"

namespace bus {

class Toggle : public SceneComponent {
 public:
  bool isOn = false;
  bool interactable = true;
  EventList onValueChanged;

  /// Sets the state; a change calls onValueChanged with it, unless told not to.
  void setIsOn(bool on, bool notify = true) {
    if (on == isOn) return;
    isOn = on;
    if (notify) onValueChanged.invoke(on);
  }
  /// The player's tap.
  void press() {
    if (interactable && playerCanReach(*this)) setIsOn(!isOn);
  }

  static void describe(ClassBuilder<Toggle>& c);
};

}  // namespace bus
