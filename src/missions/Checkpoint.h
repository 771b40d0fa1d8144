#pragma once
// Checkpoint: a pulsing marker of the checkpoint chain. Driving the player's vehicle into it moves
// the chain on.

#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

template <class T>
class ClassBuilder;
class CheckpointManager;

class Checkpoint : public SceneComponent {
 public:
  /// Largest and smallest height (local vertical scale) of the marker.
  float maxSize = 4.0f;
  float minSize = 1.4f;
  /// Seconds between changes of the target height.
  float delayTime = 0.3f;
  /// Easing rate toward the target height, per second.
  float speed = 7.0f;
  float sizeTemp = 0;
  bool state = false;
  Ref<Transform> trans;
  Ref<CheckpointManager> man;

  void onCreate() override;
  void onBegin() override;
  void onFrame() override;
  void onZoneEnter(Collider& other) override;

  static void describe(ClassBuilder<Checkpoint>& c);

 private:
  TimedRoutine ScaleChange();
};

}  // namespace bus
