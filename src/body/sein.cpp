#include "body/sein.h"

#include "platform/Reflect.h"

namespace bus {

void sein::describe(ClassBuilder<sein>& c) {
  c.field("hazzard", &sein::hazzard)
      .field("senl", &sein::senl)
      .field("senr", &sein::senr)
      .op("bahaya", &sein::bahaya)
      .op("left", &sein::left)
      .op("right", &sein::right)
      .op("mati", &sein::mati);
}

void sein::show(bool hazard, bool l, bool r) {
  if (GameObject* o = hazzard.get()) o->setActive(hazard);
  if (GameObject* o = senl.get()) o->setActive(l);
  if (GameObject* o = senr.get()) o->setActive(r);
}

}  // namespace bus
