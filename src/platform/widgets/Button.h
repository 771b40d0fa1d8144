#pragma once
// Button: a widget whose click calls the operations bound to it.

#include "platform/Events.h"
#include "platform/SceneComponent.h"

namespace bus {

class Button : public SceneComponent {
 public:
  bool interactable = true;
  EventList onClick;

  /// A click, as the player's finger or mouse makes it: nothing happens while the button cannot be used.
  void press();

  static void describe(ClassBuilder<Button>& c);
};

}  // namespace bus
