/*
 * Puts every signal choice through `show`, which writes all three objects each time, so a new
 * choice also switches off the previous one.
 */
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
  setActive(hazzard, hazard);
  setActive(senl, l);
  setActive(senr, r);
}

}  // namespace bus
