/*
 * Turns the object by `dir * speed * deltaTime` each frame: with `dir` (0, 1, 0) and speed 100, a
 * 0.05 s frame turns it 5 degrees.
 */
#include "world/Rotator.h"

#include "platform/Reflect.h"
#include "platform/Time.h"

namespace bus {

void Rotator::describe(ClassBuilder<Rotator>& c) {
  c.field("target", &Rotator::target).field("dir", &Rotator::dir).field("speed", &Rotator::speed);
}

void Rotator::onBegin() { target = &transform(); }

void Rotator::onFrame() {
  if (Transform* t = target.get()) t->rotate(dir * (speed * time().deltaTime), Space::Self);
}

}  // namespace bus
