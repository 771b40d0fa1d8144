/*
 * Switches whole camera objects by deactivating every listed one and then activating the chosen
 * one. At start the result of the "Main Camera" search goes into slot 0, even when it is null.
 */
#include "cameras/CameraSwitch.h"

#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace bus {

void CameraSwitch::describe(ClassBuilder<CameraSwitch>& c) {
  c.field("mainCamera", &CameraSwitch::mainCamera)
      .field("cameras", &CameraSwitch::cameras)
      .field("currentCamera", &CameraSwitch::currentCamera)
      .op("NextCamera", &CameraSwitch::NextCamera)
      .op("SelectCamera", &CameraSwitch::SelectCamera);
}

void CameraSwitch::onBegin() {
  mainCamera = scene().find("Main Camera");
  if (!cameras.empty()) cameras[0] = mainCamera;
}

void CameraSwitch::NextCamera() {
  int n = static_cast<int>(cameras.size());
  // With three entries, 2 wraps to 0. A direct SelectCamera call does not move currentCamera, so
  // the next step goes on from the old index.
  currentCamera = currentCamera >= n - 1 ? 0 : currentCamera + 1;
  SelectCamera(currentCamera);
}

void CameraSwitch::SelectCamera(int id) {
  if (id < 0 || id >= static_cast<int>(cameras.size())) return;
  for (const Ref<GameObject>& cam : cameras) setActive(cam, false);
  setActive(cameras[static_cast<std::size_t>(id)], true);
}

}  // namespace bus
