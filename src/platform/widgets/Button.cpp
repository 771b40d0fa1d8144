#include "platform/widgets/Button.h"

#include "platform/GameObject.h"

namespace bus {

void Button::press() {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.invoke();
}

}  // namespace bus
