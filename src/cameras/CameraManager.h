#pragma once
// CameraManager: shows one camera of a list of named camera objects and steps to the next on
// request. Switching only enables and disables the camera components: the objects stay active.

#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Camera;

class CameraManager : public SceneComponent {
 public:
  std::vector<Ref<Camera>> Cams;
  /// Objects carrying the cameras, in switching order.
  std::vector<std::string> camerasName;
  bool canChangeCamera = false;
  /// Shown at start and stepped by NextCam.
  int CameraID = 0;

  void onBegin() override;

  void NextCam();
  void ActivateCam(int index);

  static void describe(ClassBuilder<CameraManager>& c);

 private:
  TimedRoutine start();
  /// Shows only Cams[index]; an index outside the list changes nothing.
  void show(int index);
};

}  // namespace bus
