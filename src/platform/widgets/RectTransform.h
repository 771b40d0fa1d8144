#pragma once
// RectTransform: the size and pivot of a widget. A widget's transform position is its pivot's place
// on the screen, in pixels from the bottom-left corner.

#include "platform/Math.h"
#include "platform/Overlay.h"
#include "platform/Reflect.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

class RectTransform : public SceneComponent {
 public:
  /// Pixels.
  Vec2 sizeDelta{100, 100};
  /// 0 … 1 within the rectangle; (0.5, 0.5) is the centre.
  Vec2 pivot{0.5f, 0.5f};

  /// The rectangle on the screen, pixels from the bottom-left corner.
  Rect screenRect() const {
    Vec3 p = transform().position();
    Vec3 s = transform().lossyScale();
    float w = sizeDelta.x * s.x, h = sizeDelta.y * s.y;
    return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
  }

  static void describe(ClassBuilder<RectTransform>& c) {
    c.field("sizeDelta", &RectTransform::sizeDelta).field("pivot", &RectTransform::pivot);
  }
};

}  // namespace bus
