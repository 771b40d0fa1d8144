/*
 * Gives every object in `map` the state `onoff` when a collider tagged Player enters; leaving the
 * zone reverts nothing, and empty references are skipped.
 */
#include "body/mapontrigger.h"

#include "platform/Reflect.h"
#include "platform/physics/Collider.h"

namespace bus {

void mapontrigger::describe(ClassBuilder<mapontrigger>& c) {
  c.field("map", &mapontrigger::map).field("onoff", &mapontrigger::onoff);
}

void mapontrigger::onZoneEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  for (const Ref<GameObject>& m : map)
    if (GameObject* o = m.get()) o->setActive(onoff);
}

}  // namespace bus
