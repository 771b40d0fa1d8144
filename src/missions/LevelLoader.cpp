#include "missions/LevelLoader.h"

#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "state/StoredKeys.h"

namespace bus {

void LevelLoader::describe(ClassBuilder<LevelLoader>& c) { c.field("Levels", &LevelLoader::Levels); }

void LevelLoader::onBegin() {
  for (const auto& l : Levels)
    if (GameObject* o = l.get()) o->setActive(false);
  if (Levels.empty()) return;
  const int n = store().getInt(keys::LevelID);
  if (n < 0) return;
  // Past the last level the last layout stays on show.
  const std::size_t i = std::min(static_cast<std::size_t>(n), Levels.size() - 1);
  if (GameObject* o = Levels[i].get()) o->setActive(true);
}

}  // namespace bus
