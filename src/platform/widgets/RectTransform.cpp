#include "platform/widgets/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RawImage.h"

namespace bus {

namespace {

/// Where one axis of a rectangle starts and how long it is.
struct Span {
  float start = 0, length = 0;
  float end() const { return start + length; }
};

Span spanOf(const Rect& r, int axis) { return axis == 0 ? Span{r.x, r.width} : Span{r.y, r.height}; }

Rect withSpan(Rect r, int axis, Span s) {
  if (axis == 0) {
    r.x = s.start;
    r.width = s.length;
  } else {
    r.y = s.start;
    r.height = s.length;
  }
  return r;
}

bool spans(Span inner, Span outer) { return inner.start <= outer.start + 1 && inner.end() >= outer.end() - 1; }

bool holds(const Rect& outer, const Rect& inner) {
  constexpr float slack = 0.5f;
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.width <= outer.x + outer.width + slack &&
         inner.y + inner.height <= outer.y + outer.height + slack;
}

/// The anchors a widget at `r` in a parent at `p` takes on one axis. Across, a fifth of the width
/// from an edge keeps to it; up and down, two fifths: the controls in the lower part of a wide screen
/// (the pedals, the wheel) belong with its bottom edge when a narrower screen has more height.
void inferAnchors(Span r, Span p, int axis, float& lo, float& hi) {
  const float before = r.start - p.start, after = p.end() - r.end(),
              margin = p.length * (axis == 0 ? 0.2f : 0.4f);
  if (spans(r, p)) {
    lo = 0;
    hi = 1;
    return;
  }
  const bool nearStart = before < margin, nearEnd = after < margin;
  lo = hi = nearStart && !nearEnd ? 0.0f : nearEnd && !nearStart ? 1.0f : 0.5f;
}

const std::vector<Transform*> kNoChildren;

bool isPicture(const GameObject& o) { return o.getComponent<Image>() || o.getComponent<RawImage>(); }

}  // namespace

const Canvas* RectTransform::canvas() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().getComponent<Canvas>()) return c;
  return nullptr;
}

const RectTransform* RectTransform::parentRect() const {
  if (transform().gameObject().getComponent<Canvas>()) return nullptr;
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->gameObject().getComponent<Canvas>()) return nullptr;
    if (const auto* r = t->gameObject().getComponent<RectTransform>()) return r;
  }
  return nullptr;
}

Rect RectTransform::referenceRect() const {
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

Rect RectTransform::layoutRect() const {
  const Rect ref = referenceRect();
  const Canvas* c = canvas();
  if (!c) return ref;
  const RectTransform* up = parentRect();
  Rect placed, laid;
  if (up) {
    placed = up->referenceRect();
    laid = up->layoutRect();
  } else {
    const Vec2 reference = c->referenceResolution;
    const CanvasFrame frame = c->frame();
    laid = {0, 0, frame.size.x, frame.size.y};
    placed = reference.x > 0 && reference.y > 0 ? Rect{0, 0, reference.x, reference.y} : laid;
  }
  Rect out = ref;
  for (int axis = 0; axis < 2; ++axis) {
    const Span r = spanOf(ref, axis), p = spanOf(placed, axis), q = spanOf(laid, axis);
    if (p.length == q.length && p.start == q.start) continue;  // the parent did not move: nor does it
    float lo = axis == 0 ? anchorMin.x : anchorMin.y, hi = axis == 0 ? anchorMax.x : anchorMax.y;
    if (lo < 0 || hi < 0) {
      // Lying on a picture drawn before it, it goes where that picture goes; the smallest holds it.
      // Pictures placed in the same parent widget count, whatever objects group them.
      const RectTransform* under = nullptr;
      Rect underRect{};
      for (const Transform* level = &transform();;) {
        const Transform* parent = level->parent();
        for (const Transform* sibling : parent ? parent->children() : kNoChildren) {
          if (sibling == level) break;
          const auto* sr = sibling->gameObject().getComponent<RectTransform>();
          if (!sr || !isPicture(sibling->gameObject())) continue;
          const Rect sRect = sr->referenceRect();
          if (!holds(sRect, ref) || spans(spanOf(sRect, axis), p)) continue;
          if (!under || sRect.width * sRect.height < underRect.width * underRect.height) {
            under = sr;
            underRect = sRect;
          }
        }
        if (!parent || parent->gameObject().getComponent<RectTransform>() || parent->gameObject().getComponent<Canvas>())
          break;
        level = parent;
      }
      if (under) {
        const float moved = spanOf(under->layoutRect(), axis).start - spanOf(underRect, axis).start;
        out = withSpan(out, axis, {r.start + moved, r.length});
        continue;
      }
      inferAnchors(r, p, axis, lo, hi);
    }
    const float start = q.start + lo * q.length + (r.start - p.start - lo * p.length);
    const float end = q.start + hi * q.length + (r.end() - p.start - hi * p.length);
    out = withSpan(out, axis, {start, std::max(0.0f, end - start)});
  }
  return out;
}

float RectTransform::screenScale() const {
  const Canvas* c = canvas();
  return c ? c->frame().scale : 1.0f;
}

Rect RectTransform::screenRect() const {
  const Rect r = layoutRect();
  const float k = screenScale();
  return {r.x * k, r.y * k, r.width * k, r.height * k};
}

void RectTransform::describe(ClassBuilder<RectTransform>& c) {
  c.field("sizeDelta", &RectTransform::sizeDelta)
      .field("pivot", &RectTransform::pivot)
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax);
}

}  // namespace bus
