#include "driving/spbu.h"

#include "driving/InputSystem.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/physics/Collider.h"

namespace bus {

void spbu::describe(ClassBuilder<spbu>& c) {
  c.field("inp", &spbu::inp).field("control", &spbu::control).field("bensin", &spbu::bensin);
}

void spbu::onZoneEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  log().debug("fuel station: " + other.gameObject().name() + " stopped for refuelling");
  GameObject* controls = control.get();
  if (!controls) return;
  controls->setActive(false);
  InputSystem* input = inp.get();
  if (!input) return;
  input->Brake(true);
  input->ThrottleRelease();
  setActive(bensin, true);
}

}  // namespace bus
