/*
 * Runs once at start and overwrites up to three values of the VehicleController2017 on the same
 * object. Each level is read from the store, under a key composed of the upgrade's key and the
 * stored CarID, and indexes the matching table.
 */
#include "driving/UpgradeLoader.h"

#include <string>

#include "driving/VehicleController2017.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Services.h"
#include "state/StoredKeys.h"

namespace bus {

namespace {
/// Entry `level` of `table`, if there is one.
const float* entry(const std::vector<float>& table, int level) {
  // With four entries, levels 0 to 3 give a pointer into the table, while -1 or 4 gives null. The
  // sign is tested before the cast to an unsigned index.
  return level >= 0 && level < static_cast<int>(table.size()) ? &table[static_cast<std::size_t>(level)]
                                                              : nullptr;
}
}  // namespace

void UpgradeLoader::describe(ClassBuilder<UpgradeLoader>& c) {
  c.field("enginePower", &UpgradeLoader::enginePower)
      .field("maxSpeed", &UpgradeLoader::maxSpeed)
      .field("brakeUpgrade", &UpgradeLoader::brakeUpgrade)
      .field("car", &UpgradeLoader::car);
}

void UpgradeLoader::onBegin() {
  std::string sceneName = scenes().activeSceneName();
  // Matches any part of the name, so "MainMenu" is skipped as well.
  if (sceneName.find("Garage") != std::string::npos || sceneName.find("Menu") != std::string::npos) return;
  car = getComponent<VehicleController2017>();
  VehicleController2017* c = car.get();
  if (!c) return;
  KeyValueStore& s = store();
  // An unknown level leaves that value and the later ones as configured.
  const float* v = entry(enginePower, s.getInt(keys::compose(keys::Engine, s.getInt(keys::CarID))));
  if (!v) return;
  c->enginePower = *v;
  v = entry(maxSpeed, s.getInt(keys::compose(keys::Speed, s.getInt(keys::CarID))));
  if (!v) return;
  c->maxSpeed = *v;
  v = entry(brakeUpgrade, s.getInt(keys::compose(keys::Brake, s.getInt(keys::CarID))));
  if (!v) return;
  c->brakePower = *v;
}

}  // namespace bus
