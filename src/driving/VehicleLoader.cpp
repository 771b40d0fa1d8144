/*
 * Creates the bus template indexed by the stored CarID at this object's position and rotation in
 * onCreate, and shows the map in onBegin.
 */
#include "driving/VehicleLoader.h"

#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "state/StoredKeys.h"

namespace bus {

void VehicleLoader::describe(ClassBuilder<VehicleLoader>& c) {
  c.field("map", &VehicleLoader::map).field("Vehicle", &VehicleLoader::Vehicle);
}

void VehicleLoader::onCreate() {
  // A bus placed by the scene's designer wins.
  if (scene().findWithTag("Player")) return;
  int v = store().getInt(keys::CarID);
  // With three templates only 0 to 2 pass; an index outside the list spawns nothing, and neither
  // does an empty entry.
  if (v < 0 || v >= static_cast<int>(Vehicle.size())) return;
  GameObject* bus = Vehicle[static_cast<std::size_t>(v)].get();
  if (!bus) return;
  scene().instantiate(*bus, transform().position(), transform().rotation());
}

void VehicleLoader::onBegin() { setActive(map, true); }

}  // namespace bus
