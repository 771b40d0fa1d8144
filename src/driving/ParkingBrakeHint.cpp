/*
 * Shows a hint object for a limited time when throttle is applied against a set parking brake. A
 * flag limits it to one showing per hold of the brake, and a countdown decides how long it stays.
 */
#include "driving/ParkingBrakeHint.h"

#include "driving/InputSystem.h"
#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace bus {

void ParkingBrakeHint::describe(ClassBuilder<ParkingBrakeHint>& c) {
  c.field("input", &ParkingBrakeHint::input)
      .field("hint", &ParkingBrakeHint::hint)
      .field("showSeconds", &ParkingBrakeHint::showSeconds);
}

void ParkingBrakeHint::onBegin() { setActive(hint, false); }

void ParkingBrakeHint::onFrame() {
  if (!input) input = scene().findObjectOfType<InputSystem>();
  const InputSystem* in = input.get();
  GameObject* h = hint.get();
  if (!in || !h) return;
  if (!in->handBrake) {
    shownForThisHold_ = false;
  } else if (in->motorInput != 0 && !shownForThisHold_) {
    // Without this flag, throttle held down would restart the countdown in each frame.
    shownForThisHold_ = true;
    left_ = showSeconds;
  }
  if (left_ > 0) left_ -= time().deltaTime;
  // Gone as soon as the brake is let go: the hint has done its work.
  bool shown = left_ > 0 && in->handBrake;
  // Drops the remainder, so a brake released after 1 of 3 seconds does not bring back the other 2
  // when set again.
  if (!shown) left_ = 0;
  if (h->activeSelf() != shown) h->setActive(shown);
}

}  // namespace bus
