/*
 * Handles the player's bus arriving at a stop, then times one period. `onZoneEnter` applies all
 * its effects at once and sets `_timer`; `onFrame` counts the seconds and turns the canvas back
 * on.
 */
#include "body/passanger.h"

#include "body/animvehicle.h"
#include "driving/InputSystem.h"
#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/widgets/Canvas.h"

namespace bus {

void passanger::describe(ClassBuilder<passanger>& c) {
  c.field("anim", &passanger::anim)
      .field("inp", &passanger::inp)
      .field("done", &passanger::done)
      .field("pass", &passanger::pass)
      .field("ui", &passanger::ui)
      .field("timer", &passanger::timer)
      .field("_pass", &passanger::_pass)
      .field("_timer", &passanger::_timer);
}

void passanger::onZoneEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (Canvas* c = ui.get()) c->setEnabled(false);
  if (animvehicle* a = anim.get()) a->door();
  if (InputSystem* input = inp.get()) {
    input->Brake(true);
    input->ThrottleRelease();
  }
  setActive(done, true);
  if (animvehicle* p = pass.get()) {
    if (_pass)
      p->passmasuk();
    else
      p->passkeluar();
  }
  // Entering again while the period runs keeps the count going from the first entry.
  _timer = true;
}

void passanger::onFrame() {
  if (_timer) timer += time().deltaTime;
  // Clearing both the flag and the count ends the period once and lets the next entry start a full
  // one. The count stays at zero in between, so this test cannot pass.
  if (timer > kStopSeconds) {
    _timer = false;
    timer = 0;
    if (Canvas* c = ui.get()) c->setEnabled(true);
  }
}

}  // namespace bus
