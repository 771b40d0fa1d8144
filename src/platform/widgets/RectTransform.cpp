#include "platform/widgets/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/widgets/Canvas.h"

namespace bus {

Rect RectTransform::screenRect() const {
  // The canvas's object only carries the widgets around (a bus carries its dashboard): its own
  // place, turn and size are not the screen's.
  Vec3 p{0, 0, 0}, s{1, 1, 1};
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (t != &transform() && t->gameObject().getComponent<Canvas>()) break;
    p = t->localRotation() * Vec3::Scale(t->localScale(), p) + t->localPosition();
    s = Vec3::Scale(t->localScale(), s);
  }
  float w = sizeDelta.x * s.x, h = sizeDelta.y * s.y;
  return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

void RectTransform::describe(ClassBuilder<RectTransform>& c) {
  c.field("sizeDelta", &RectTransform::sizeDelta).field("pivot", &RectTransform::pivot);
}

}  // namespace bus
