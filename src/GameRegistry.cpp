/*
 * Fills one registry with the platform's classes and the state classes.
 */
#include "GameRegistry.h"

#include "platform/PlatformRegistry.h"
#include "platform/Reflect.h"
#include "state/StateRegistry.h"

namespace bus {

void registerGame(Registry& r) {
  registerPlatform(r);
  registerState(r);
}

}  // namespace bus
