#pragma once
// ShaftVolume: a light-shaft mesh whose tint grows more opaque the farther away the camera is.

#include <memory>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/assets/Material.h"

namespace bus {

template <class T>
class ClassBuilder;

class ShaftVolume : public SceneComponent {
 public:
  /// The main camera, found at begin.
  Ref<Transform> target;
  /// This object's own material instance, taken at begin.
  std::shared_ptr<Material> mat;
  /// "_TintColor" as the material had it at begin.
  Rgba mainColor;
  /// Metres at which the tint becomes fully opaque.
  float multiplier = 100;
  float MaxDistance = 0;
  /// Last camera distance, metres.
  float distance = 0;
  Vec3 eulerAngleOffset;
  bool canCompute = false;

  void onBegin() override;
  void onFrame() override;
  void onSeen() override { canCompute = true; }
  void onUnseen() override { canCompute = false; }

  static void describe(ClassBuilder<ShaftVolume>& c);
};

}  // namespace bus
