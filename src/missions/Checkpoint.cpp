/*
 * Makes the marker pulse and reports the player's entry. ScaleChange flips the target height in
 * sizeTemp at a fixed interval, and onFrame eases the local y scale toward it. onZoneEnter hands
 * over to the manager that onCreate looked up among the parents.
 */
#include "missions/Checkpoint.h"

#include "missions/CheckpointManager.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"

namespace bus {

void Checkpoint::describe(ClassBuilder<Checkpoint>& c) {
  c.field("maxSize", &Checkpoint::maxSize)
      .field("minSize", &Checkpoint::minSize)
      .field("delayTime", &Checkpoint::delayTime)
      .field("speed", &Checkpoint::speed)
      .field("sizeTemp", &Checkpoint::sizeTemp)
      .field("state", &Checkpoint::state)
      .field("trans", &Checkpoint::trans)
      .field("man", &Checkpoint::man);
}

void Checkpoint::onCreate() { man = gameObject().getComponentInParent<CheckpointManager>(true); }

void Checkpoint::onBegin() {
  trans = &transform();
  sizeTemp = transform().localScale().y;
  onFrame();
  startRoutine("ScaleChange", ScaleChange());
}

void Checkpoint::onFrame() {
  Transform* t = trans.get();
  if (!t) return;
  Vec3 s = t->localScale();
  // The clamp keeps a long frame from overshooting: at speed 7, a 0.02 s frame covers 14 % of the
  // gap and a 0.2 s frame closes it.
  s.y += (sizeTemp - s.y) * Clamp01(time().deltaTime * speed);
  t->setLocalScale(s);
}

TimedRoutine Checkpoint::ScaleChange() {
  co_await waitSeconds(delayTime);
  for (;;) {
    sizeTemp = state ? minSize : maxSize;
    state = !state;
    co_await waitSeconds(delayTime);
  }
}

void Checkpoint::onZoneEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (CheckpointManager* m = man.get()) m->NextCheckpoint();
  // Also hides the marker when no manager was found.
  gameObject().setActive(false);
}

}  // namespace bus
