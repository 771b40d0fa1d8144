#pragma once
// RectTransform: the size and pivot of a widget. A widget's position is its pivot's place on the
// screen, in its canvas's reference pixels from the bottom-left corner: its transform relative to
// the object that carries its Canvas (a screen canvas, wherever that object is in the world), or
// its world transform, in the screen's own pixels, when no Canvas is above it.
//
// On a screen of another shape than the canvas's reference, each widget holds on to its parent
// widget's rectangle (the screen's, for a widget with none) by its anchors: an edge, the centre, or
// both edges to stretch. Left unset, they follow from where the widget sits: a widget that spans its
// parent stretches, one near one edge only (within a fifth of the parent's width, two fifths of its
// height) keeps to that edge, any other keeps to the centre, and one lying on a picture drawn before
// it (a panel's backdrop, a card) moves with that picture.

#include "platform/Events.h"
#include "platform/Math.h"
#include "platform/Overlay.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

class Canvas;

class RectTransform : public SceneComponent {
 public:
  /// Pixels.
  Vec2 sizeDelta{100, 100};
  /// 0 … 1 within the rectangle; (0.5, 0.5) is the centre.
  Vec2 pivot{0.5f, 0.5f};
  /// 0 … 1 across the parent's rectangle, per axis: the same value in both holds to that edge (0 the
  /// left or bottom, 1 the right or top) or the centre (0.5), 0 and 1 stretch. Below 0 on an axis,
  /// it follows from where the widget sits.
  Vec2 anchorMin{-1, -1};
  Vec2 anchorMax{-1, -1};

  /// The rectangle on the screen, pixels from the bottom-left corner.
  Rect screenRect() const;
  /// Screen pixels per reference pixel of its canvas (1 without one).
  float screenScale() const;
  /// The rectangle as placed, in its canvas's reference pixels, before the screen's shape moves it.
  Rect referenceRect() const;
  /// The rectangle laid out on the screen, still in reference pixels.
  Rect layoutRect() const;

  static void describe(ClassBuilder<RectTransform>& c);

 private:
  /// The canvas the widget is placed in, or null.
  const Canvas* canvas() const;
  /// The nearest widget above it below its canvas, or null.
  const RectTransform* parentRect() const;
};

}  // namespace bus
