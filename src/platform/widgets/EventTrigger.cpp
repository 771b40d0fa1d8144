/*
 * Names the five event lists for the class builder; sending them goes through the header's
 * methods, which first check that the player can reach the widget.
 */
#include "platform/widgets/EventTrigger.h"

#include "platform/Reflect.h"

namespace bus {

void EventTrigger::describe(ClassBuilder<EventTrigger>& c) {
  c.field("pointerDown", &EventTrigger::pointerDown)
      .field("pointerUp", &EventTrigger::pointerUp)
      .field("pointerEnter", &EventTrigger::pointerEnter)
      .field("pointerExit", &EventTrigger::pointerExit)
      .field("pointerClick", &EventTrigger::pointerClick);
}

}  // namespace bus
