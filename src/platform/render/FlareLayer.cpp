/*
 * Gives reflection an empty description, since the component has no fields.
 */
#include "platform/render/FlareLayer.h"

#include "platform/Reflect.h"

namespace bus {

void FlareLayer::describe(ClassBuilder<FlareLayer>&) {}

}  // namespace bus
