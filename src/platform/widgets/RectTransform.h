#pragma once
// RectTransform: the size and pivot of a widget. A widget's position is its pivot's place on the
// screen, in pixels from the bottom-left corner: its transform relative to the object that carries
// its Canvas (a screen canvas, wherever that object is in the world), or its world transform when
// no Canvas is above it.

#include "platform/Events.h"
#include "platform/Math.h"
#include "platform/Overlay.h"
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
  Rect screenRect() const;

  static void describe(ClassBuilder<RectTransform>& c);
};

}  // namespace bus
