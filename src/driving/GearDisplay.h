#pragma once
// GearDisplay: writes the bus's gear on a dashboard text, "R" while it rolls backwards and the gear
// counted from 1 otherwise. Left unset, the controller is the one on a parent object (the bus whose
// dashboard this is) and the text the one on this object.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;
class VehicleController2017;

class GearDisplay : public SceneComponent {
 public:
  Ref<VehicleController2017> vehicle;
  Ref<Text> gearText;

  void onBegin() override;
  void onFrame() override;

  static void describe(ClassBuilder<GearDisplay>& c);
};

}  // namespace bus
