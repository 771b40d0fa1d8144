/*
 * Registers the MainUtility component class under its own name.
 */
#include "state/StateRegistry.h"

#include "platform/Reflect.h"
#include "state/MainUtility.h"

namespace bus {

void registerState(Registry& r) { r.add<MainUtility>("MainUtility"); }

}  // namespace bus
