#pragma once
// GearDisplay: writes the bus's drive direction and gear on a dashboard text, "D 3" or "R 1": the
// direction the driver chose (the scene's InputSystem), or without one the way the bus rolls, and
// the gear counted from 1. Left unset, the controller is the one on a parent object (the bus whose
// dashboard this is), the text the one on this object and the input the scene's.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;
class VehicleController2017;
class InputSystem;

class GearDisplay : public SceneComponent {
 public:
  Ref<VehicleController2017> vehicle;
  Ref<Text> gearText;
  Ref<InputSystem> input;

  void onBegin() override;
  void onFrame() override;

  static void describe(ClassBuilder<GearDisplay>& c);
};

}  // namespace bus
