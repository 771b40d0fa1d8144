/*
 * Switches two objects in opposite directions; `animvehicle::onFrame` repeats the call every
 * frame, so a change made elsewhere does not last.
 */
#include "body/rainglass.h"

#include "platform/Reflect.h"

namespace bus {

void rainglass::describe(ClassBuilder<rainglass>& c) {
  c.field("glass", &rainglass::glass)
      .field("rain", &rainglass::rain)
      .op("reda", &rainglass::reda)
      .op("hujan", &rainglass::hujan);
}

void rainglass::reda() {
  setActive(glass, false);
  setActive(rain, true);
}

void rainglass::hujan() {
  setActive(glass, true);
  setActive(rain, false);
}

}  // namespace bus
