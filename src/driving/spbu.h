#pragma once
// spbu: the fuel-station zone. The player's bus driving in is stopped, the driving controls are
// hidden and the refuel panel is shown.

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class InputSystem;

class spbu : public SceneComponent {
 public:
  Ref<InputSystem> inp;
  /// The on-screen driving controls.
  Ref<GameObject> control;
  /// The refuel panel.
  Ref<GameObject> bensin;

  void onZoneEnter(Collider& other) override;

  static void describe(ClassBuilder<spbu>& c);
};

}  // namespace bus
