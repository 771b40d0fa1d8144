/*
 * Builds the dashboard text anew each frame from a direction letter and a gear number. References
 * left unset are looked up: vehicle and text once at the start, the input again in each frame
 * until it is found.
 */
#include "driving/GearDisplay.h"

#include <string>

#include "driving/InputSystem.h"
#include "driving/VehicleController2017.h"
#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/widgets/Text.h"

namespace bus {

namespace {
/// Metres per second.
constexpr float kReverseShownAt = 0.2f;
}  // namespace

void GearDisplay::describe(ClassBuilder<GearDisplay>& c) {
  c.field("vehicle", &GearDisplay::vehicle)
      .field("gearText", &GearDisplay::gearText)
      .field("input", &GearDisplay::input);
}

void GearDisplay::onBegin() {
  if (!vehicle) vehicle = gameObject().getComponentInParent<VehicleController2017>();
  if (!gearText) gearText = getComponent<Text>();
}

void GearDisplay::onFrame() {
  const VehicleController2017* car = vehicle.get();
  Text* t = gearText.get();
  if (!car || !t) return;
  if (!input) input = scene().findObjectOfType<InputSystem>();
  // Without an input, a reversing bus at −0.1 m/s still shows "D", while one at −0.3 shows "R".
  bool backwards;
  if (const InputSystem* in = input.get())
    backwards = in->reversing;
  else  // A bus settling at rest creeps back by millimetres: "R" only once it really rolls backwards.
    backwards = car->reversing && car->localVel.z < -kReverseShownAt;
  // currentGear counts from 0, so a value of 2 is written as "D 3".
  t->text = std::string(backwards ? "R " : "D ") + std::to_string(car->currentGear + 1);
}

}  // namespace bus
