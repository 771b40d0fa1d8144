#pragma once
// ParkingBrakeLamp: lights its lamps while the parking brake holds the bus (set by a bus stop, the
// pumps or the BRAKE button, released by letting go of BRAKE), so that a driver whose GAS does
// nothing sees why. Left unset, the input is the scene's InputSystem.

#include <vector>

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class GameObject;
class InputSystem;

class ParkingBrakeLamp : public SceneComponent {
 public:
  Ref<InputSystem> input;
  /// Shown while the parking brake holds, hidden otherwise.
  std::vector<Ref<GameObject>> lamps;

  void onFrame() override;

  static void describe(ClassBuilder<ParkingBrakeLamp>& c);
};

}  // namespace bus
