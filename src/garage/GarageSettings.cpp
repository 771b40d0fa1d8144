/*
 * Switches the camera rig once, at the start; the scene name is matched as a case-sensitive
 * substring, so "Garage2" counts under the default.
 */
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
  setActive(cameraParent, !inGarage);
}

}  // namespace bus
