/*
 * Gives both mirror objects the same active state; each is tested separately, so a missing one
 * does not hold back the other.
 */
#include "body/spion.h"

#include "platform/Reflect.h"

namespace bus {

void spion::describe(ClassBuilder<spion>& c) {
  c.field("spion1", &spion::spion1)
      .field("spion2", &spion::spion2)
      .op("spionon", &spion::spionon)
      .op("spionoff", &spion::spionoff);
}

void spion::show(bool on) {
  if (GameObject* o = spion1.get()) o->setActive(on);
  if (GameObject* o = spion2.get()) o->setActive(on);
}

}  // namespace bus
