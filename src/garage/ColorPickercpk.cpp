#include "garage/ColorPickercpk.h"

#include "garage/ColorLoader.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "state/StoredKeys.h"

namespace bus {

void ColorPickercpk::describe(ClassBuilder<ColorPickercpk>& c) {
  c.field("Colors", &ColorPickercpk::Colors).op("SetColor", &ColorPickercpk::SetColor);
}

void ColorPickercpk::SetColor(int id) {
  // Stored first: without a bus on show the choice still counts the next time a loader starts.
  store().setInt(keys::compose(keys::CarColor, store().getInt(keys::CarID)), id);
  GameObject* bus = scene().findWithTag("Player");
  if (!bus) return;
  if (ColorLoader* loader = bus->getComponentInChildren<ColorLoader>())
    paintWith(Colors, id, loader->mat.get());
}

}  // namespace bus
