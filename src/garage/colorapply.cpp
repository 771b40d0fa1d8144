/*
 * Reads a colour number from the store at scene start and hands it to paintTagged once, so objects
 * that gain the tag later are not painted from here.
 */
#include "garage/colorapply.h"

#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace bus {

void colorapply::describe(ClassBuilder<colorapply>& c) {
  describePartColours(c);
  c.field("colorselected", &colorapply::colorselected)
      .field("mesh", &colorapply::mesh)
      .field("tag", &colorapply::tag)
      .field("getint", &colorapply::getint);
}

void colorapply::onBegin() {
  colorselected = store().getInt(getint);
  paintTagged(scene(), *this, colorselected, tag, mesh);
}

}  // namespace bus
