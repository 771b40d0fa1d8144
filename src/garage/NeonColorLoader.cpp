/*
 * Joins the neon key stem to CarID's text when the object starts and hands that key, the colour
 * list and the material to applyStoredColour.
 */
#include "garage/NeonColorLoader.h"

#include "garage/ColorLoader.h"
#include "platform/Reflect.h"
#include "state/StoredKeys.h"

namespace bus {

void NeonColorLoader::describe(ClassBuilder<NeonColorLoader>& c) {
  c.field("Colors", &NeonColorLoader::Colors)
      .field("mat", &NeonColorLoader::mat)
      .field("CarID", &NeonColorLoader::CarID);
}

void NeonColorLoader::onBegin() {
  applyStoredColour(store(), std::string(keys::NeonColor) + CarID, Colors, mat.get());
}

}  // namespace bus
