#pragma once
// ControllSelection: stores the control scheme the player picks (0 arrows, 1 wheel, 2 tilt).

#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class ControllSelection : public SceneComponent {
 public:
  void SelectControl(int id);

  static void describe(ClassBuilder<ControllSelection>& c);
};

}  // namespace bus
