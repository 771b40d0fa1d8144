/*
 * Flattens the scene into a list in drawing order, then searches that list to find which control a
 * mouse point or a fingertip lands on. A mouse takes what lies exactly under its point, while a
 * finger may also reach a nearby control when no control takes the point directly. Both searches
 * expect the list from widgetDrawingOrder, because a later position in it means drawn on top.
 * Finger sizes are worked out in millimetres and turned into pixels by fingerReach.
 */
#include "platform/widgets/WidgetHits.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Overlay.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RawImage.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"

namespace bus {

namespace {

/// The 9 mm a fingertip is taken to cover.
constexpr float kFingerMillimetres = 9;
/// How far a finger held still may stray, trembling.
constexpr float kStillMillimetres = 1.5f;
/// A phone held sideways, when the screen's size is not known: its height in millimetres.
constexpr float kPhoneHeightMillimetres = 65;

template <class W>
bool live(const GameObject& o) {
  const W* w = o.getComponent<W>();
  return w && w->isActiveAndEnabled();
}

/// Pictures and controls take the pointer; text lets it through to what lies below.
bool takesPointer(const GameObject& o) { return live<Image>(o) || live<RawImage>(o) || hasLiveControl(o); }

// Without a RectTransform the object gets a 160 by 30 box centred on its position: at (100, 50) it
// spans x 20 to 180 and y 35 to 65.
Rect rectOf(const GameObject& o) {
  if (const auto* rt = o.getComponent<RectTransform>()) return rt->screenRect();
  Vec3 p = o.transform().position();
  return {p.x - 80, p.y - 15, 160, 30};
}

// The left and bottom edges count as inside, the right and top ones do not, so two rectangles
// sharing an edge never both hold a point on it.
bool contains(const Rect& r, Vec2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// On each axis the larger overshoot counts, or 0 between the edges, so a point inside is at
// distance 0.
float distanceTo(const Rect& r, Vec2 p) {
  const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.width)});
  const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.height)});
  return std::sqrt(dx * dx + dy * dy);
}

// Never shrinks a side. With side 60, a rectangle 20 wide at x 100 becomes 60 wide at x 80,
// keeping its centre at 110.
Rect grown(const Rect& r, float side) {
  const float w = std::max(r.width, side), h = std::max(r.height, side);
  return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}

/// The object itself or its nearest parent with a control.
const GameObject* controlOf(const GameObject* o) {
  for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    if (hasLiveControl(*o)) return o;
  return nullptr;
}

struct Placed {
  int order;
  GameObject* object;
};

// An inactive object or a disabled Canvas drops its whole subtree. The outermost Canvas sets the
// order for everything below it; a nested one keeps that order, whatever its own sortingOrder.
void place(GameObject& o, int order, bool inCanvas, std::vector<Placed>& out) {
  if (!o.activeInHierarchy()) return;
  if (const auto* canvas = o.getComponent<Canvas>()) {
    if (!canvas->enabled()) return;
    if (!inCanvas) order = canvas->sortingOrder;
    inCanvas = true;
  }
  out.push_back({order, &o});
  for (Transform* child : o.transform().children()) place(child->gameObject(), order, inCanvas, out);
}

}  // namespace

bool hasLiveControl(const GameObject& o) {
  return live<Button>(o) || live<Toggle>(o) || live<EventTrigger>(o) || live<Slider>(o) ||
         live<Dropdown>(o) || live<InputField>(o);
}

std::vector<GameObject*> widgetDrawingOrder(Scene& scene) {
  std::vector<Placed> placed;
  for (GameObject* root : scene.roots()) place(*root, 0, false, placed);
  // The sort has to be stable, since entries of equal order must keep the depth-first sequence
  // that puts parents before children.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.order < b.order; });
  std::vector<GameObject*> out;
  out.reserve(placed.size());
  for (const Placed& p : placed) out.push_back(p.object);
  return out;
}

const GameObject* widgetAt(const std::vector<GameObject*>& order, Vec2 point) {
  // Walks from the last drawn to the first and stops at the first hit, even when controlOf finds
  // no control for it and the answer is null.
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (takesPointer(**it) && contains(rectOf(**it), point)) return controlOf(*it);
  return nullptr;
}

const GameObject* widgetForFinger(const std::vector<GameObject*>& order, Vec2 point, float reach) {
  // The topmost picture or control under the fingertip: what lies beneath it is covered there,
  // unless it belongs to the control itself.
  std::size_t top = 0;
  const GameObject* topControl = nullptr;
  bool covered = false;
  for (std::size_t i = order.size(); i-- > 0;)
    if (takesPointer(*order[i]) && contains(rectOf(*order[i]), point)) {
      top = i;
      topControl = controlOf(order[i]);
      covered = true;
      break;
    }
  if (topControl) return topControl;
  const GameObject* best = nullptr;
  float bestDistance = 0;
  // With a picture without a control under the point, say at index 4, only entries from 5 on are
  // candidates, as they are drawn over it. With nothing there, the whole list is open.
  for (std::size_t i = covered ? top + 1 : 0; i < order.size(); ++i) {
    const GameObject& o = *order[i];
    if (!hasLiveControl(o)) continue;
    const Rect r = rectOf(o);
    if (!contains(grown(r, reach), point)) continue;
    const float d = distanceTo(r, point);
    // On equal distance the later entry wins, which is the one drawn on top.
    if (!best || d <= bestDistance) {
      best = &o;
      bestDistance = d;
    }
  }
  return best;
}

bool heldFingerTakesOver(bool holdsLiveControl, float strayedPixels, float pixelsPerMillimetre,
                         float screenHeight) {
  // Scales the reach down to the trembling distance: at 10 pixels per millimetre the reach is 90
  // pixels and the limit 15.
  const float still = fingerReach(pixelsPerMillimetre, screenHeight) * kStillMillimetres / kFingerMillimetres;
  return !holdsLiveControl && strayedPixels < still;
}

float fingerReach(float pixelsPerMillimetre, float screenHeight) {
  if (pixelsPerMillimetre > 0) return kFingerMillimetres * pixelsPerMillimetre;
  // A screen 720 pixels high gives 9 * 720 / 65, about 99.7 pixels; a negative height counts as 0.
  return kFingerMillimetres * std::max(0.0f, screenHeight) / kPhoneHeightMillimetres;
}

}  // namespace bus
