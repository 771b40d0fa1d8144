/*
 * Turns a colour number into one of the PartColours members and sets it on the materials of tagged
 * objects. colorrims only records the number; onFrame does the painting, through the same
 * paintTagged that colorapply uses.
 */
#include "garage/color.h"

#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace bus {

// Numbers start at 1 but the table at 0, so 1 gives c1 and 15 gives c15.
const Rgba* PartColours::colour(int k) const {
  return k >= 1 && k <= kCount ? &(this->*kPartColourMembers[k - 1]) : nullptr;
}

void paintTagged(Scene& scene, const PartColours& colours, int selected, const std::string& tag,
                 std::vector<Ref<GameObject>>& mesh) {
  const Rgba* c = colours.colour(selected);
  if (!c) return;
  // Cleared only once the number is accepted; a rejected one leaves the previous list in place.
  mesh.clear();
  for (GameObject* o : scene.findAllWithTag(tag)) {
    mesh.emplace_back(o);
    if (auto* r = o->getComponent<MeshRenderer>())
      if (auto m = r->material()) m->setColor(*c);
  }
}

void color::describe(ClassBuilder<color>& c) {
  describePartColours(c);
  c.field("colorselected", &color::colorselected)
      .field("mesh", &color::mesh)
      .field("tag", &color::tag)
      .field("setint", &color::setint)
      .op("colorrims", &color::colorrims);
}

void color::onFrame() { paintTagged(scene(), *this, colorselected, tag, mesh); }

void color::colorrims(int clr) {
  colorselected = clr;
  store().setInt(setint, clr);
}

}  // namespace bus
