/*
 * Copies three independent flags onto their lamp objects every frame.
 */
#include "body/lightsystem.h"

#include "platform/Reflect.h"

namespace bus {

void lightsystem::describe(ClassBuilder<lightsystem>& c) {
  c.field("headlight", &lightsystem::headlight)
      .field("dim", &lightsystem::dim)
      .field("brake", &lightsystem::brake)
      .field("_headlight", &lightsystem::_headlight)
      .field("_dim", &lightsystem::_dim)
      .field("_brake", &lightsystem::_brake)
      .op("hl", &lightsystem::hl)
      .op("dimon", &lightsystem::dimon)
      .op("dimoff", &lightsystem::dimoff)
      .op("brakeon", &lightsystem::brakeon)
      .op("brakeoff", &lightsystem::brakeoff);
}

// The operations only write flags, so a change shows at the next frame, and an active state set on
// a lamp from elsewhere is overwritten.
void lightsystem::onFrame() {
  setActive(headlight, _headlight);
  setActive(brake, _brake);
  setActive(dim, _dim);
}

}  // namespace bus
