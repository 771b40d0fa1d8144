/*
 * Gives the reflection builder no fields or operations for this component.
 */
#include "menus/animmenu.h"

#include "platform/Reflect.h"

namespace bus {

void animmenu::describe(ClassBuilder<animmenu>&) {}

}  // namespace bus
