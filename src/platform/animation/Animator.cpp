/*
 * Registers the animator's public settings by name; parameter values set through SetBool are not
 * among them.
 */
#include "platform/animation/Animator.h"

#include "platform/Reflect.h"

namespace bus {

void Animator::describe(ClassBuilder<Animator>& c) {
  c.field("boolParameters", &Animator::boolParameters)
      .field("stateParameter", &Animator::stateParameter)
      .field("whenTrue", &Animator::whenTrue)
      .field("whenFalse", &Animator::whenFalse);
}

}  // namespace bus
