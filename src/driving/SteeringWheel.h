#pragma once
// SteeringWheel: the on-screen wheel of the steering-wheel scheme. The player turns the picture
// around its centre; the accumulated turn, held within the lock, is the steering command, and a
// released wheel spins back to straight ahead.

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Image;
class RectTransform;

/// What a pointer event tells the wheel: where the finger is, pixels from the bottom-left corner.
struct PointerEventData {
  Vec2 position;
};

class SteeringWheel : public SceneComponent {
 public:
  /// The wheel picture; it receives the pointer events and is rotated.
  Ref<Image> UI_Element;
  Ref<RectTransform> rectT;
  /// Screen pixels.
  Vec2 centerPoint;
  /// Degrees each side.
  float maximumSteeringAngle = 200;
  /// Degrees per second after release.
  float wheelReleasedSpeed = 200;
  /// Degrees; positive is clockwise (right).
  float wheelAngle = 0;
  float wheelPrevAngle = 0;
  bool wheelBeingHeld = false;

  void onBegin() override;
  void onFrame() override;

  float GetAngle() { return wheelAngle; }
  float GetClampedValue();
  void PressEvent(PointerEventData eventData);
  void DragEvent(PointerEventData eventData);
  void ReleaseEvent(PointerEventData eventData);
  void InitEventsSystem();
  void UpdateRect();

  static void describe(ClassBuilder<SteeringWheel>& c);

 private:
  // The widget events carry no position: these take it from the pointer.
  void pressAtPointer() {
    finger_ = -1;
    PressEvent({pointer()});
  }
  void releaseAtPointer() {
    ReleaseEvent({pointer()});
    finger_ = -1;
  }
  void dragAtPointer() { DragEvent({pointer()}); }
  /// The finger that holds the wheel, or the touch nearest its centre until that one is known (a
  /// finger's press comes before its touch shows), or the mouse without a touch.
  Vec2 pointer() const;
  /// The touch nearest the wheel's centre, or null.
  const Touch* nearestTouch() const;
  float pointerAngle(Vec2 p) const;

  Vec2 lastDragPosition_;
  /// The touch holding the wheel; -1 until known.
  int finger_ = -1;
};

}  // namespace bus
