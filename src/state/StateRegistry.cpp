#include "state/StateRegistry.h"

#include "platform/Reflect.h"
#include "state/MainUtility.h"
#include "state/UpgradeLoader.h"
#include "state/VehicleLoader.h"

namespace bus {

void registerState(Registry& r) {
  r.add<MainUtility>("MainUtility");
  r.add<VehicleLoader>("VehicleLoader");
  r.add<UpgradeLoader>("UpgradeLoader");
}

}  // namespace bus
