/*
 * Ages a trail and gives its width. Late in each frame the expired points go first, then a new one
 * may join at the end, so the list stays oldest first, which the expiry search relies on.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace bus {

void TrailRenderer::describe(ClassBuilder<TrailRenderer>& c) {
  c.field("time", &TrailRenderer::time)
      .field("startWidth", &TrailRenderer::startWidth)
      .field("endWidth", &TrailRenderer::endWidth)
      .field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .field("emitting", &TrailRenderer::emitting)
      .field("material", &TrailRenderer::material)
      .op("Clear", &TrailRenderer::Clear);
}

// An index outside the points gives 0. With the defaults, a point 2 s old is 2 / 5 = 0.4 of the
// way from 1 to 0, so 0.6 m wide; a `time` of 0 or less gives endWidth.
float TrailRenderer::widthAt(int i) const {
  if (i < 0 || i >= positionCount()) return 0;
  // `time` here is the field; the clock is the base class's.
  double age = SceneComponent::time().time - points_[static_cast<std::size_t>(i)].added;
  return LerpUnclamped(startWidth, endWidth, time > 0 ? Clamp01(static_cast<float>(age) / time) : 1.0f);
}

void TrailRenderer::onLateFrame() {
  double now = SceneComponent::time().time;
  // Points are kept oldest first, so the expired ones are a prefix.
  auto fresh =
      std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.added < time; });
  points_.erase(points_.begin(), fresh);
  // Checked after the expiry, so a trail that has stopped emitting still fades out.
  if (!emitting) return;
  Vec3 here = transform().position();
  // The empty test must come first: back() needs a point. It also starts a trail without any
  // movement.
  if (points_.empty() || Vec3::Distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

}  // namespace bus
