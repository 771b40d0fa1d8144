#include "driving/GearDisplay.h"

#include <string>

#include "driving/VehicleController2017.h"
#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/widgets/Text.h"

namespace bus {

void GearDisplay::describe(ClassBuilder<GearDisplay>& c) {
  c.field("vehicle", &GearDisplay::vehicle).field("gearText", &GearDisplay::gearText);
}

void GearDisplay::onBegin() {
  if (!vehicle) vehicle = gameObject().getComponentInParent<VehicleController2017>();
  if (!gearText) gearText = getComponent<Text>();
}

void GearDisplay::onFrame() {
  const VehicleController2017* car = vehicle.get();
  Text* t = gearText.get();
  if (!car || !t) return;
  t->text = car->reversing ? "R" : std::to_string(car->currentGear + 1);
}

}  // namespace bus
