#pragma once
// GarageCamera: glides between preset points while it keeps looking at a target.

#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

template <class T>
class ClassBuilder;

class GarageCamera : public SceneComponent {
 public:
  /// Looked at.
  Ref<Transform> target;
  /// Moved to.
  Ref<Transform> currentTarget;
  /// Approach rate per second.
  float smoothTime = 0.3f;
  /// Kept for the scenes; nothing reads it.
  Vec3 velocity;
  std::vector<Ref<Transform>> points;

  void onBegin() override;
  void onFrame() override;

  void SwitchTarget(int id);

  static void describe(ClassBuilder<GarageCamera>& c);
};

}  // namespace bus
