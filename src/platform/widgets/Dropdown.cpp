/*
 * Lists the dropdown's state and its one operation for the class builder.
 */
#include "platform/widgets/Dropdown.h"

#include "platform/Reflect.h"

namespace bus {

void Dropdown::describe(ClassBuilder<Dropdown>& c) {
  // The operation is choose, not setValue, so the interactable and reach checks apply.
  c.field("options", &Dropdown::options)
      .field("value", &Dropdown::value)
      .field("interactable", &Dropdown::interactable)
      .field("onValueChanged", &Dropdown::onValueChanged)
      .op("choose", &Dropdown::choose);
}

}  // namespace bus
