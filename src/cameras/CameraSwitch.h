#pragma once
// CameraSwitch: a simpler switcher over whole camera objects, with "Main Camera" first. Hidden
// objects are deactivated, so every script on them stops too.

#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class CameraSwitch : public SceneComponent {
 public:
  Ref<GameObject> mainCamera;
  /// Slot 0 is replaced by "Main Camera" at start.
  std::vector<Ref<GameObject>> cameras;
  int currentCamera = 0;

  void onBegin() override;

  void NextCamera();
  void SelectCamera(int id);

  static void describe(ClassBuilder<CameraSwitch>& c);
};

}  // namespace bus
