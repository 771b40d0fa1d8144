#pragma once
// FlareLookAt: a flare that faces the camera and hides while something solid stands in between.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class MeshRenderer;

class FlareLookAt : public SceneComponent {
 public:
  /// Turn toward the camera each frame; set once the flare has been seen.
  bool canCompute = false;
  /// The main camera, found at begin.
  Ref<Transform> cam;
  /// Seconds between occlusion tests.
  float updateInterval = 0.3f;
  bool Raycast = true;
  /// This object's renderer, found at begin.
  Ref<MeshRenderer> renderM;

  void onBegin() override;
  void onFrame() override;
  void onSeen() override { canCompute = true; }

  void OnBecameInVisible() { canCompute = false; }

  static void describe(ClassBuilder<FlareLookAt>& c);

 private:
  TimedRoutine occlusion();
};

}  // namespace bus
