/*
 * Lists the field's state and events, with typing as the operation: it cuts the text to the limit,
 * then sends onEndEdit even when nothing changed.
 */
#include "platform/widgets/InputField.h"

#include "platform/Reflect.h"

namespace bus {

void InputField::describe(ClassBuilder<InputField>& c) {
  c.field("text", &InputField::text)
      .field("characterLimit", &InputField::characterLimit)
      .field("interactable", &InputField::interactable)
      .field("onValueChanged", &InputField::onValueChanged)
      .field("onEndEdit", &InputField::onEndEdit)
      .op("type", &InputField::type);
}

}  // namespace bus
