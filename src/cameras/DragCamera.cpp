/*
 * Passes a drag switch on to a CameraMove, which reads canDrag every frame. The search runs after
 * the first frame and only when no camera was configured; if it fails, the component disables
 * itself.
 */
#include "cameras/DragCamera.h"

#include "cameras/CameraMove.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace bus {

void DragCamera::describe(ClassBuilder<DragCamera>& c) {
  c.field("cm", &DragCamera::cm).op("EnableDrag", &DragCamera::EnableDrag);
}

void DragCamera::onBegin() { startRoutine("start", start()); }

TimedRoutine DragCamera::start() {
  co_await endOfFrame();
  if (!cm) {
    GameObject* o = scene().find("Camera-4-Orbit");
    cm = o ? o->getComponent<CameraMove>() : nullptr;
  }
  if (!cm) setEnabled(false);
}

void DragCamera::EnableDrag(bool state) {
  if (CameraMove* c = cm.get()) c->canDrag = state;
}

}  // namespace bus
