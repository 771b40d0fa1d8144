/*
 * Registers a marker component with nothing to set or call.
 */
#include "body/playoneshot.h"

#include "platform/Reflect.h"

namespace bus {

void playoneshot::describe(ClassBuilder<playoneshot>&) {}

}  // namespace bus
