#pragma once
// CheckpointManager: the chain of markers a parking level is driven through, one shown at a time;
// the vehicle's flasher points at the one to reach next.

#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class FlashLight;

class CheckpointManager : public SceneComponent {
 public:
  /// Index of the checkpoint to reach next.
  int currentCheckpoint = 0;
  /// In driving order, each below this object and carrying a Checkpoint.
  std::vector<Ref<GameObject>> checkpoints;
  /// The player's flasher, found at begin.
  Ref<FlashLight> fLight;

  void onBegin() override;
  void NextCheckpoint();

  static void describe(ClassBuilder<CheckpointManager>& c);

 private:
  TimedRoutine begin();
  void hideAll();
  /// The checkpoint at `index`, or null past either end.
  GameObject* at(int index) const;
};

}  // namespace bus
