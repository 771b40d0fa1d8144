#pragma once
// Canvas: the root of a group of widgets drawn over the screen; disabling it hides them all and
// keeps the player's input from them. Its widgets are laid out in a reference resolution and scaled
// to the screen as a whole, so that the UI keeps its share of the screen's height on any screen at
// least as wide as the reference (a 16:9 window, a phone held sideways) and its share of the width
// on narrower ones (a 4:3 tablet); the room a screen has beyond the reference goes to the widgets'
// anchors (see RectTransform).

#include "platform/Events.h"
#include "platform/Math.h"
#include "platform/SceneComponent.h"

namespace bus {

/// The screen the game's UI is drawn for.
inline constexpr Vec2 kReferenceResolution{1280, 720};

/// Screen pixels per reference pixel, and the screen's size in reference pixels.
struct CanvasFrame {
  float scale = 1;
  Vec2 size;
};
/// The frame of a screen of that size for a reference (0 × 0: the screen's own pixels).
CanvasFrame canvasFrame(Vec2 reference, float screenWidth, float screenHeight);

class Canvas : public SceneComponent {
 public:
  /// Drawn above canvases with a lower order.
  int sortingOrder = 0;
  /// The screen its widgets are placed on, in pixels; 0 × 0 places them in the screen's own pixels.
  Vec2 referenceResolution = kReferenceResolution;

  /// The frame on this scene's screen.
  CanvasFrame frame() const;

  static void describe(ClassBuilder<Canvas>& c);
};

/// Whether the player can reach the widget: it is active and enabled and no Canvas on its object
/// or above it is disabled.
bool playerCanReach(const SceneComponent& widget);

}  // namespace bus
