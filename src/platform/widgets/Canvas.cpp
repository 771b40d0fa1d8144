#include "platform/widgets/Canvas.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/Services.h"

namespace bus {

bool playerCanReach(const SceneComponent& widget) {
  if (!widget.isActiveAndEnabled()) return false;
  for (const Transform* t = &widget.transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().getComponent<Canvas>(); c && !c->enabled()) return false;
  return true;
}

CanvasFrame canvasFrame(Vec2 ref, float screenWidth, float screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return {1, ref.x > 0 && ref.y > 0 ? ref : kReferenceResolution};
  if (ref.x <= 0 || ref.y <= 0) return {1, {screenWidth, screenHeight}};
  // Matched by height down to the reference's aspect, by width below it: the reference always fits
  // whole, so nothing it holds is cut off.
  const float scale = std::min(screenWidth / ref.x, screenHeight / ref.y);
  return {scale, {screenWidth / scale, screenHeight / scale}};
}

CanvasFrame Canvas::frame() const {
  const App& a = app();
  return canvasFrame(referenceResolution, static_cast<float>(a.screenWidth()), static_cast<float>(a.screenHeight()));
}

void Canvas::describe(ClassBuilder<Canvas>& c) {
  c.field("sortingOrder", &Canvas::sortingOrder).field("referenceResolution", &Canvas::referenceResolution);
}

}  // namespace bus
