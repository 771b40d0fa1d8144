#include "platform/widgets/Button.h"

#include "platform/GameObject.h"
#include "platform/widgets/Canvas.h"

namespace bus {

void Button::press() {
  if (!interactable || !playerCanReach(*this)) return;
  onClick.invoke();
}

}  // namespace bus
