#pragma once
// UpgradeLoader: on a bus in a driving scene, replaces the controller's engine power, top speed and
// brake power by the values of the upgrade levels bought for this bus. Does nothing in the garage
// and menu scenes, where the same templates are on show.

#include <vector>

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class VehicleController2017;

class UpgradeLoader : public SceneComponent {
 public:
  /// Entry k is the value at upgrade level k (entry 0: no upgrade).
  std::vector<float> enginePower;
  std::vector<float> maxSpeed;
  std::vector<float> brakeUpgrade;
  Ref<VehicleController2017> car;

  void onBegin() override;

  static void describe(ClassBuilder<UpgradeLoader>& c);
};

}  // namespace bus
