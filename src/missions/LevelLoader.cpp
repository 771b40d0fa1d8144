#include "missions/LevelLoader.h"

#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "state/StoredKeys.h"

namespace bus {

void LevelLoader::describe(ClassBuilder<LevelLoader>& c) { c.field("Levels", &LevelLoader::Levels); }

void LevelLoader::onBegin() {
  for (const auto& l : Levels) setActive(l, false);
  if (Levels.empty()) return;
  const int n = store().getInt(keys::LevelID);
  if (n < 0) return;
  // Past the last level the last layout stays on show.
  const std::size_t i = std::min(static_cast<std::size_t>(n), Levels.size() - 1);
  setActive(Levels[i], true);
}

}  // namespace bus
