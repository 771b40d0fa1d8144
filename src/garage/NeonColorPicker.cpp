/*
 * Turns a neon button press into a stored choice and an immediate repaint through the material
 * that the bus's loader holds.
 */
#include "garage/NeonColorPicker.h"

#include "garage/ColorLoader.h"
#include "garage/NeonColorLoader.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "state/StoredKeys.h"

namespace bus {

void NeonColorPicker::describe(ClassBuilder<NeonColorPicker>& c) {
  c.field("Colors", &NeonColorPicker::Colors).op("SetColor", &NeonColorPicker::SetColor);
}

void NeonColorPicker::SetColor(int id) {
  // Stored before the lookup, so the choice is kept even when no object is tagged "Neon" and
  // nothing can be repainted.
  store().setInt(keys::compose(keys::NeonColor, store().getInt(keys::CarID)), id);
  GameObject* neon = scene().findWithTag("Neon");
  if (!neon) return;
  // The loader on the tagged object itself, not among its children.
  if (NeonColorLoader* loader = neon->getComponent<NeonColorLoader>())
    paintWith(Colors, id, loader->mat.get());
}

}  // namespace bus
