/*
 * Registers the label's text, colour and font size under their field names.
 */
#include "platform/widgets/Text.h"

#include "platform/Reflect.h"

namespace bus {

void Text::describe(ClassBuilder<Text>& c) {
  c.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
}

}  // namespace bus
