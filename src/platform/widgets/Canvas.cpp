#include "platform/widgets/Canvas.h"

#include "platform/GameObject.h"
#include "platform/Reflect.h"

namespace bus {

bool playerCanReach(const SceneComponent& widget) {
  if (!widget.isActiveAndEnabled()) return false;
  for (const Transform* t = &widget.transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().getComponent<Canvas>(); c && !c->enabled()) return false;
  return true;
}

void Canvas::describe(ClassBuilder<Canvas>& c) { c.field("sortingOrder", &Canvas::sortingOrder); }

}  // namespace bus
