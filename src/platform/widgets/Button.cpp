/*
 * Runs the click operations only when the button is interactable and the player can reach it;
 * otherwise a press does nothing.
 */
#include "platform/widgets/Button.h"

#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/widgets/Canvas.h"

namespace bus {

void Button::press() {
  if (!interactable || !playerCanReach(*this)) return;
  onClick.invoke();
}

void Button::describe(ClassBuilder<Button>& c) {
  c.field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .op("press", &Button::press);
}

}  // namespace bus
