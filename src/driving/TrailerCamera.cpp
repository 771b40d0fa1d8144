/*
 * Reacts to zone events from objects tagged "Player" and drives the camera manager that onBegin
 * looks up once. Entering selects cameraIndex and locks switching; leaving unlocks it again.
 * Without a manager both handlers return before changing anything.
 */
#include "driving/TrailerCamera.h"

#include "cameras/CameraManager.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"

namespace bus {

void TrailerCamera::describe(ClassBuilder<TrailerCamera>& c) {
  c.field("manager", &TrailerCamera::manager)
      .field("cameraIndex", &TrailerCamera::cameraIndex)
      .field("helpArrow", &TrailerCamera::helpArrow)
      .field("checkPoints", &TrailerCamera::checkPoints);
}

void TrailerCamera::onBegin() {
  setActive(checkPoints, false);
  manager = scene().findObjectOfType<CameraManager>();
}

void TrailerCamera::onZoneEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  CameraManager* m = manager.get();
  if (!m) return;
  m->ActivateCam(cameraIndex);
  m->canChangeCamera = false;
  setActive(checkPoints, true);
  if (GameObject* a = helpArrow.get()) scene().destroy(*a);
}

void TrailerCamera::onZoneExit(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  CameraManager* m = manager.get();
  if (!m) return;
  // Index 0 is chosen whatever camera was active before the visit. The checkpoints are left shown.
  m->ActivateCam(0);
  m->canChangeCamera = true;
}

}  // namespace bus
