/*
 * Registers a component that has no fields or operations.
 */
#include "body/light.h"

#include "platform/Reflect.h"

namespace bus {

void light::describe(ClassBuilder<light>&) {}

}  // namespace bus
