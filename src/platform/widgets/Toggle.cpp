/*
 * Registers the switch's state, tappable flag and change events as fields, and press as an
 * operation.
 */
#include "platform/widgets/Toggle.h"

#include "platform/Reflect.h"

namespace bus {

void Toggle::describe(ClassBuilder<Toggle>& c) {
  c.field("isOn", &Toggle::isOn)
      .field("interactable", &Toggle::interactable)
      .field("onValueChanged", &Toggle::onValueChanged)
      .op("press", &Toggle::press);
}

}  // namespace bus
