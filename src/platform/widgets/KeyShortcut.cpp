/*
 * Turns a key's press and release into calls on the target's components, polled each frame; an
 * empty target is skipped.
 */
#include "platform/widgets/KeyShortcut.h"

#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/Toggle.h"

namespace bus {

void KeyShortcut::onFrame() {
  GameObject* o = target.get();
  if (!o) return;
  const Input& in = input();
  if (in.getKeyDown(key)) {
    if (auto* t = o->getComponent<EventTrigger>()) t->down();
    if (auto* b = o->getComponent<Button>()) b->press();
    if (auto* g = o->getComponent<Toggle>()) g->press();
  }
  // Tested apart from the press, so a key pressed and released within one frame sends both down
  // and up.
  if (in.getKeyUp(key))
    if (auto* t = o->getComponent<EventTrigger>()) t->up();
}

void KeyShortcut::describe(ClassBuilder<KeyShortcut>& c) {
  c.field("key", &KeyShortcut::key).field("target", &KeyShortcut::target);
}

}  // namespace bus
