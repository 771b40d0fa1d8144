/*
 * Leaves the builder untouched, so this component exposes no reflected members.
 */
#include "menus/canvasenable.h"

#include "platform/Reflect.h"

namespace bus {

void canvasenable::describe(ClassBuilder<canvasenable>&) {}

}  // namespace bus
