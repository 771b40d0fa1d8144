#include "platform/animation/Animator.h"

#include "platform/Reflect.h"

namespace bus {

void Animator::describe(ClassBuilder<Animator>& c) { c.field("boolParameters", &Animator::boolParameters); }

}  // namespace bus
