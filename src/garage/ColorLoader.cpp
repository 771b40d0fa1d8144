/*
 * Takes a colour number from the store and sets that entry of a list on a material, after
 * applyStoredColour has checked the number's range and paintWith the list's size and the material.
 */
#include "garage/ColorLoader.h"

#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "state/StoredKeys.h"

namespace bus {

namespace {
// With twelve colours in the list, a stored 9 still leaves the material as it was.
constexpr int kLoadedColours = 8;
}

void ColorLoader::describe(ClassBuilder<ColorLoader>& c) {
  c.field("Colors", &ColorLoader::Colors).field("mat", &ColorLoader::mat).field("CarID", &ColorLoader::CarID);
}

void ColorLoader::onBegin() {
  applyStoredColour(store(), std::string(keys::CarColor) + CarID, Colors, mat.get());
}

void paintWith(const std::vector<Rgba>& colors, int id, Material* mat) {
  if (mat && id >= 0 && id < static_cast<int>(colors.size())) mat->setColor(colors[id]);
}

void applyStoredColour(const KeyValueStore& store, const std::string& key, const std::vector<Rgba>& colors,
                       Material* mat) {
  int stored = store.getInt(key);
  // With five colours, a stored 6 passes here but paintWith ignores it.
  if (stored >= 0 && stored < kLoadedColours) paintWith(colors, stored, mat);
}

}  // namespace bus
