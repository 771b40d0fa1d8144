#include "platform/PlatformRegistry.h"

#include "platform/Reflect.h"
#include "platform/widgets/Button.h"

namespace bus {

void registerPlatform(Registry& r) { r.add<Button>("Button"); }

}  // namespace bus
