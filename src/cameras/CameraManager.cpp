/*
 * Looks up the camera of each named object once, at the end of the first frame, and from then on
 * switches by disabling the whole list and enabling one entry. NextCam and ActivateCam both go
 * through show, but only NextCam moves CameraID, so stepping after a direct choice goes on from
 * the last stepped index.
 */
#include "cameras/CameraManager.h"

#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"

namespace bus {

void CameraManager::describe(ClassBuilder<CameraManager>& c) {
  c.field("Cams", &CameraManager::Cams)
      .field("camerasName", &CameraManager::camerasName)
      .field("canChangeCamera", &CameraManager::canChangeCamera)
      .field("CameraID", &CameraManager::CameraID)
      .op("NextCam", &CameraManager::NextCam)
      .op("ActivateCam", &CameraManager::ActivateCam);
}

void CameraManager::onBegin() { startRoutine("start", start()); }

TimedRoutine CameraManager::start() {
  Cams.assign(camerasName.size(), nullptr);
  canChangeCamera = true;
  // The cameras may sit on objects that are created during the first frame.
  co_await endOfFrame();
  for (std::size_t i = 0; i < camerasName.size(); ++i) {
    GameObject* o = scene().find(camerasName[i]);
    // A name without an object or camera keeps its null slot, so indexes still match camerasName.
    Cams[i] = o ? o->getComponent<Camera>() : nullptr;
  }
  show(CameraID);
}

void CameraManager::show(int index) {
  if (index < 0 || index >= static_cast<int>(Cams.size())) return;
  for (const Ref<Camera>& cam : Cams)
    if (Camera* c = cam.get()) c->setEnabled(false);
  if (Camera* c = Cams[static_cast<std::size_t>(index)].get()) c->setEnabled(true);
}

void CameraManager::NextCam() {
  if (!canChangeCamera) return;
  int n = static_cast<int>(Cams.size());
  // With three cameras the index runs 0, 1, 2, 0; with an empty list it becomes 0 and show rejects
  // it.
  CameraID = CameraID >= n - 1 ? 0 : CameraID + 1;
  show(CameraID);
}

void CameraManager::ActivateCam(int index) { show(index); }

}  // namespace bus
