/*
 * Turns its object toward the main camera every frame and, if Raycast is set, hides its mesh while
 * something blocks the line to that camera. The camera is looked up once in onBegin, and the
 * blocking test runs in a routine every updateInterval seconds.
 */
#include "world/FlareLookAt.h"

#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/render/Camera.h"
#include "platform/render/MainCamera.h"
#include "platform/render/MeshRenderer.h"

namespace bus {

void FlareLookAt::describe(ClassBuilder<FlareLookAt>& c) {
  c.field("canCompute", &FlareLookAt::canCompute)
      .field("cam", &FlareLookAt::cam)
      .field("updateInterval", &FlareLookAt::updateInterval)
      .field("Raycast", &FlareLookAt::Raycast)
      .field("renderM", &FlareLookAt::renderM)
      .op("OnBecameInVisible", &FlareLookAt::OnBecameInVisible);
}

void FlareLookAt::onBegin() {
  Camera* main = findMainCamera(scene());
  // Without a main camera cam stays null, and both the turning and the blocking test skip their
  // work.
  cam = main ? &main->transform() : nullptr;
  // Raycast is read only here, so changing it later neither starts nor stops the test.
  if (Raycast) startRoutine("occlusion", occlusion());
  renderM = getComponent<MeshRenderer>();
}

void FlareLookAt::onFrame() {
  if (Transform* c = cam.get(); c && canCompute) transform().lookAt(c->position());
}

TimedRoutine FlareLookAt::occlusion() {
  co_await waitSeconds(updateInterval);
  for (;;) {
    Transform* c = cam.get();
    // Both references are fetched again on each pass; if either is null, the pass does nothing and
    // the loop goes on.
    MeshRenderer* r = renderM.get();
    // Zones and the collider the camera sits in (the cabin camera in the bus body) hide nothing.
    if (c && r) r->setEnabled(!physics().lineBlocked(transform().position(), c->position()));
    co_await waitSeconds(updateInterval);
  }
}

}  // namespace bus
