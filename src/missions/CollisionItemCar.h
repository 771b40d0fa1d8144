#pragma once
// CollisionItemCar: a parked car of a parking level. It counts hits like any obstacle, and each
// counted hit also sets off its car alarm: its own sound and its blinking alarm lights.

#include <vector>

#include "missions/CollisionItem.h"

namespace bus {

class Light;

class CollisionItemCar : public CollisionItem {
 public:
  std::vector<Ref<Light>> AlarmLights;
  /// Seconds between toggles of the alarm lights.
  float AlarmDelay = 1.0f;

  static void describe(ClassBuilder<CollisionItemCar>& c);

 protected:
  void onCounted() override;

 private:
  TimedRoutine CarAlarm();
};

}  // namespace bus
