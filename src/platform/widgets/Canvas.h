#pragma once
// Canvas: the root of a group of widgets drawn over the screen; disabling it hides them all and
// keeps the player's input from them.

#include "platform/Events.h"
#include "platform/SceneComponent.h"

namespace bus {

class Canvas : public SceneComponent {
 public:
  /// Drawn above canvases with a lower order.
  int sortingOrder = 0;
  static void describe(ClassBuilder<Canvas>& c);
};

/// Whether the player can reach the widget: it is active and enabled and no Canvas on its object
/// or above it is disabled.
bool playerCanReach(const SceneComponent& widget);

}  // namespace bus
