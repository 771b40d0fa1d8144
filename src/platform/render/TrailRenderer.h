#pragma once
// TrailRenderer: a ribbon left behind by its moving object (a skid mark). While emitting it adds a
// point each time the object has moved far enough; each point fades out after `time` seconds. The
// window draws the ribbon through the points; headless, the points are what would be drawn.

#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/SceneComponent.h"
#include "platform/assets/Material.h"

namespace bus {

template <class T>
class ClassBuilder;

class TrailRenderer : public SceneComponent {
 public:
  /// Seconds of scaled time a point stays.
  float time = 5;
  /// Metres, at the newest point and at the oldest.
  float startWidth = 1;
  float endWidth = 0;
  /// Metres the object moves before a new point is added.
  float minVertexDistance = 0.1f;
  bool emitting = true;
  std::shared_ptr<Material> material;

  struct Point {
    Vec3 position;
    /// Scaled seconds since the game started, when the point was added.
    double added = 0;
  };
  const std::vector<Point>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  /// Metres across at point i, from startWidth at the newest to endWidth at one `time` old.
  float widthAt(int i) const;
  /// Drops every point; emitting goes on from where the object is.
  void Clear() { points_.clear(); }

  void onLateFrame() override;

  static void describe(ClassBuilder<TrailRenderer>& c);

 private:
  std::vector<Point> points_;
};

}  // namespace bus
