#pragma once
// Canvas: the root of a group of widgets drawn over the screen; disabling it hides them all.

#include "platform/Reflect.h"
#include "platform/SceneComponent.h"

namespace bus {

class Canvas : public SceneComponent {
 public:
  /// Drawn above canvases with a lower order.
  int sortingOrder = 0;
  static void describe(ClassBuilder<Canvas>& c) { c.field("sortingOrder", &Canvas::sortingOrder); }
};

}  // namespace bus
