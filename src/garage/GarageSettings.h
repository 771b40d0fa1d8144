#pragma once
// GarageSettings: on a bus model, hides the bus's own camera rig while it stands in the garage.

#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class GarageSettings : public SceneComponent {
 public:
  /// A scene whose name contains this counts as the garage.
  std::string garageSceneName = "Garage";
  Ref<GameObject> cameraParent;

  void onBegin() override;

  static void describe(ClassBuilder<GarageSettings>& c);
};

}  // namespace bus
