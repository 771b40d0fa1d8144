#pragma once
// ParkingTrigger: one of the four corner volumes of the parking space. The vehicle, or its
// trailer, standing in it sets the corner's flag on the level manager.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class ParkingManager;

class ParkingTrigger : public SceneComponent {
 public:
  /// Corner number, 1 to 4.
  int tNum = 0;
  Ref<ParkingManager> tManager;

  void onZoneStay(Collider& other) override;
  void onZoneExit(Collider& other) override;

  static void describe(ClassBuilder<ParkingTrigger>& c);

 private:
  void mark(Collider& other, bool inside);
};

}  // namespace bus
