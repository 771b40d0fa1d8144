#pragma once
// cameraposition: pins three camera objects to the anchors "campos1" … "campos3" every frame.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

template <class T>
class ClassBuilder;
class Slider;

class cameraposition : public SceneComponent {
 public:
  Ref<Transform> camera1;
  Ref<Transform> camera2;
  Ref<Transform> camera3;
  Ref<Transform> pos1;
  Ref<Transform> pos2;
  Ref<Transform> pos3;
  /// Kept for the scenes; nothing reads it.
  Ref<Slider> cameracabin;

  void onBegin() override;
  void onFrame() override;

  static void describe(ClassBuilder<cameraposition>& c);
};

}  // namespace bus
