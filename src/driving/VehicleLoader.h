#pragma once
// VehicleLoader: the spawn point of a driving scene. It creates a copy of the bus chosen in the
// garage ("CarID") at its own place, unless the scene already holds a "Player".

#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class VehicleLoader : public SceneComponent {
 public:
  /// Shown when the loader starts.
  Ref<GameObject> map;
  /// Bus templates, in the order of the garage's list.
  std::vector<Ref<GameObject>> Vehicle;

  void onCreate() override;
  void onBegin() override;

  static void describe(ClassBuilder<VehicleLoader>& c);
};

}  // namespace bus
