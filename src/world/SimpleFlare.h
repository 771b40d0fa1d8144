#pragma once
// SimpleFlare: a flare sprite that faces the camera and stretches with the camera's distance.

#include <cstdint>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/SceneComponent.h"

namespace bus {

/// Negative adds the distance to the width; Positive multiplies the width by it.
enum class FlareType : std::int32_t { Negative = 0, Positive = 1 };
template <>
struct EnumNames<FlareType> {
  static constexpr const char* type = "FlareType";
  static constexpr std::array names{"Negative", "Positive"};
};

class SimpleFlare : public SceneComponent {
 public:
  FlareType flareType = FlareType::Negative;
  /// Size factor.
  float multiplier = 3.0f;
  /// Metres: the size follows the distance only this close.
  float FadeDist = 100.0f;
  bool canCompute = false;
  bool canFade = false;
  /// Last camera distance, metres.
  float Dist = 0;
  /// The main camera unless set.
  Ref<Transform> cam;
  /// This object unless set.
  Ref<GameObject> target;
  /// `target`'s local scale at begin.
  Vec3 temp;
  bool positive = false;

  void onBegin() override;
  void onFrame() override;
  void onSeen() override { canCompute = true; }
  void onUnseen() override { canCompute = false; }

  static void describe(ClassBuilder<SimpleFlare>& c);

 private:
  // The last turn: a flare whose target and camera stand where they stood, still facing the way it
  // was turned, would be turned the same again. A lit street at a bus stop is full of them.
  bool turned_ = false;
  Vec3 turnedAt_, turnedEye_;
  Quat turnedRotation_;
};

}  // namespace bus
