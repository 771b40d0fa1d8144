/*
 * Starts a routine at begin that waits `destroyTime` seconds and then destroys the whole game
 * object, not just this component.
 */
#include "world/TimedObjectDetroyer.h"

#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace bus {

void TimedObjectDetroyer::describe(ClassBuilder<TimedObjectDetroyer>& c) {
  c.field("destroyTime", &TimedObjectDetroyer::destroyTime);
}

void TimedObjectDetroyer::onBegin() { startRoutine("destroyLater", destroyLater()); }

TimedRoutine TimedObjectDetroyer::destroyLater() {
  co_await waitSeconds(destroyTime);
  scene().destroy(gameObject());
}

}  // namespace bus
