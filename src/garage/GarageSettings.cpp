#include "garage/GarageSettings.h"

#include "platform/Reflect.h"
#include "platform/Services.h"

namespace bus {

void GarageSettings::describe(ClassBuilder<GarageSettings>& c) {
  c.field("garageSceneName", &GarageSettings::garageSceneName)
      .field("cameraParent", &GarageSettings::cameraParent);
}

void GarageSettings::onBegin() {
  bool inGarage = scenes().activeSceneName().find(garageSceneName) != std::string::npos;
  if (GameObject* rig = cameraParent.get()) rig->setActive(!inGarage);
}

}  // namespace bus
