#include "driving/GearDisplay.h"

#include <string>

#include "driving/VehicleController2017.h"
#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/widgets/Text.h"

namespace bus {

namespace {
/// Metres per second.
constexpr float kReverseShownAt = 0.2f;
}  // namespace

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
  // A bus settling at rest creeps back by millimetres: "R" only once it really rolls backwards.
  bool backwards = car->reversing && car->localVel.z < -kReverseShownAt;
  t->text = backwards ? "R" : std::to_string(car->currentGear + 1);
}

}  // namespace bus
