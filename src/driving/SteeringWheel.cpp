/*
 * Turns a pointer circling a picture into a steering angle. Press, drag and release events work on
 * shared state: the accumulated wheelAngle, the pointer's previous angle and the last position
 * handled. onBegin binds press and release to the picture and measures its centre; onFrame then
 * produces the drags itself while the wheel is held, and lets it turn back to the middle once
 * released. GetClampedValue gives the result as a fraction of the maximum.
 */
#include "driving/SteeringWheel.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"

namespace bus {

namespace {
/// Closer to the centre than this the pointer's angle is too noisy to turn the wheel.
constexpr float kDeadRadius = 20.0f;
}  // namespace

void SteeringWheel::describe(ClassBuilder<SteeringWheel>& c) {
  c.field("UI_Element", &SteeringWheel::UI_Element)
      .field("rectT", &SteeringWheel::rectT)
      .field("centerPoint", &SteeringWheel::centerPoint)
      .field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
      .field("wheelReleasedSpeed", &SteeringWheel::wheelReleasedSpeed)
      .field("wheelAngle", &SteeringWheel::wheelAngle)
      .field("wheelPrevAngle", &SteeringWheel::wheelPrevAngle)
      .field("wheelBeingHeld", &SteeringWheel::wheelBeingHeld)
      .op("GetAngle", &SteeringWheel::GetAngle)
      .op("GetClampedValue", &SteeringWheel::GetClampedValue)
      .op("PressEvent", &SteeringWheel::pressAtPointer)
      .op("DragEvent", &SteeringWheel::dragAtPointer)
      .op("ReleaseEvent", &SteeringWheel::releaseAtPointer)
      .op("InitEventsSystem", &SteeringWheel::InitEventsSystem)
      .op("UpdateRect", &SteeringWheel::UpdateRect);
}

void SteeringWheel::onBegin() {
  Image* picture = UI_Element.get();
  if (!picture) return;
  // Must be set before UpdateRect, which does nothing without it and would leave the centre
  // unmeasured.
  rectT = picture->gameObject().getComponent<RectTransform>();
  InitEventsSystem();
  UpdateRect();
}

// DragEvent keeps the angle within the maximum, so the result lies in −1 … 1: 50 degrees of 200
// give 0.25. A maximum of zero yields 0 instead of a division by zero.
float SteeringWheel::GetClampedValue() {
  return maximumSteeringAngle != 0 ? wheelAngle / maximumSteeringAngle : 0.0f;
}

void SteeringWheel::InitEventsSystem() {
  Image* picture = UI_Element.get();
  if (!picture) return;
  GameObject& o = picture->gameObject();
  EventTrigger* trigger = o.getComponent<EventTrigger>();
  if (!trigger) trigger = &o.addComponent<EventTrigger>();
  // Emptying the lists means that a repeated call does not bind the same operation twice, but it
  // also drops whatever else was bound to these events on the picture.
  trigger->pointerDown = {};
  trigger->pointerUp = {};
  trigger->pointerEnter = {};
  trigger->pointerExit = {};
  trigger->pointerClick = {};
  const ClassInfo* cls = classInfo();
  if (!cls) return;
  auto bind = [&](EventList& list, const char* operation) {
    Binding b;
    b.target = Ref<GameObject>(gameObject());
    b.cls = cls;
    // Found by its registered name, so the strings passed to bind must match those in describe; an
    // unknown name is skipped.
    b.op = cls->operation(operation);
    if (b.op) list.calls.push_back(std::move(b));
  };
  bind(trigger->pointerDown, "PressEvent");
  // The widget port has no drag event: a held wheel follows the pointer in onFrame instead.
  bind(trigger->pointerUp, "ReleaseEvent");
}

void SteeringWheel::UpdateRect() {
  RectTransform* r = rectT.get();
  if (!r) return;
  // A screen-space canvas: world corners are screen pixels already.
  Rect s = r->screenRect();
  Vec2 bottomLeft{s.x, s.y};
  Vec2 topRight{s.x + s.width, s.y + s.height};
  // A snapshot: if the picture moves or is resized, UpdateRect has to run again, or angles are
  // measured around the old centre.
  centerPoint = (bottomLeft + topRight) * 0.5f;
}

const Touch* SteeringWheel::nearestTouch() const {
  const Touch* best = nullptr;
  for (const Touch& t : input().touches())
    if (!best || Vec2::Distance(t.position, centerPoint) < Vec2::Distance(best->position, centerPoint)) best = &t;
  return best;
}

// The finger tied to the hold comes first, then the touch nearest the centre, and the mouse when
// nothing touches the screen.
Vec2 SteeringWheel::pointer() const {
  const Input& in = input();
  for (const Touch& t : in.touches())
    if (t.fingerId == finger_) return t.position;
  const Touch* t = nearestTouch();
  return t ? t->position : in.mousePosition();
}

// Unsigned degrees from straight up: 0 above the centre, 90 at either side, 180 below. The caller
// has to tell left from right.
float SteeringWheel::pointerAngle(Vec2 p) const {
  Vec2 d = p - centerPoint;
  float len = d.magnitude();
  if (len <= 1e-6f) return 0.0f;
  // Rounding can push the quotient slightly past 1, for which acos returns NaN.
  float cosine = Clamp(d.y / len, -1.0f, 1.0f);
  return std::acos(cosine) * kRad2Deg;
}

void SteeringWheel::PressEvent(PointerEventData eventData) {
  wheelBeingHeld = true;
  // Taking the angle at the press as the reference keeps the wheel from jumping to the pointer.
  wheelPrevAngle = pointerAngle(eventData.position);
  lastDragPosition_ = eventData.position;
}

void SteeringWheel::DragEvent(PointerEventData eventData) {
  Vec2 p = eventData.position;
  float a = pointerAngle(p);
  // Moving from 30 to 50 degrees on the right adds 20; moving from 50 to 30 on the left also adds
  // 20, as both are clockwise.
  if (Vec2::Distance(p, centerPoint) > kDeadRadius) {
    // Right of the centre a growing angle from "up" is clockwise; left of it, counter-clockwise.
    if (p.x > centerPoint.x)
      wheelAngle += a - wheelPrevAngle;
    else
      wheelAngle -= a - wheelPrevAngle;
  }
  wheelAngle = Clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
  // Updated even inside the dead radius, so that the pointer does not add the whole skipped turn
  // when it leaves it.
  wheelPrevAngle = a;
  lastDragPosition_ = p;
}

void SteeringWheel::ReleaseEvent(PointerEventData eventData) {
  // Counts the movement made since the last frame before the hold ends.
  DragEvent(eventData);
  wheelBeingHeld = false;
}

void SteeringWheel::onFrame() {
  // A negative finger_ means that no finger is tied to this hold yet.
  if (wheelBeingHeld && finger_ < 0) {
    // The finger that went down on the wheel shows now: the hold starts from where it is, whatever
    // other fingers are on the screen.
    if (const Touch* t = nearestTouch()) {
      finger_ = t->fingerId;
      wheelPrevAngle = pointerAngle(t->position);
      lastDragPosition_ = t->position;
    }
  }
  if (wheelBeingHeld) {
    Vec2 p = pointer();
    // A resting pointer causes no drag, so the angle stays exactly where it is.
    if (!(p == lastDragPosition_)) DragEvent({p});
  } else if (!Approximately(wheelAngle, 0.0f)) {
    float step = wheelReleasedSpeed * time().deltaTime;
    // The last step would overshoot the middle and make the wheel tremble around it: with a step
    // of 5 and an angle of 3 it stops at 0.
    if (std::fabs(step) > std::fabs(wheelAngle))
      wheelAngle = 0;
    else if (wheelAngle > 0)
      wheelAngle -= step;
    else
      wheelAngle += step;
  }
  // wheelAngle grows clockwise, while a positive turn about z is counter-clockwise on screen,
  // hence the minus.
  if (Image* picture = UI_Element.get()) picture->transform().setLocalEulerAngles({0, 0, -wheelAngle});
}

}  // namespace bus
