#pragma once
// Light: a lamp or the sun. The game switches it and sets its intensity.

#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/SceneComponent.h"

namespace bus {

enum class LightType { Directional, Point, Spot };
template <>
struct EnumNames<LightType> {
  static constexpr const char* type = "LightType";
  static constexpr std::array names{"Directional", "Point", "Spot"};
};
enum class LightShadows { None, Hard, Soft };
template <>
struct EnumNames<LightShadows> {
  static constexpr const char* type = "LightShadows";
  static constexpr std::array names{"None", "Hard", "Soft"};
};
enum class ShadowResolution { Low, Medium, High, VeryHigh };
template <>
struct EnumNames<ShadowResolution> {
  static constexpr const char* type = "ShadowResolution";
  static constexpr std::array names{"Low", "Medium", "High", "VeryHigh"};
};

class Light : public SceneComponent {
 public:
  LightType type = LightType::Point;
  Rgba color = Rgba::white();
  float intensity = 1;
  /// Metres, for point and spot lights.
  float range = 10;
  LightShadows shadows = LightShadows::None;
  ShadowResolution shadowResolution = ShadowResolution::Medium;

  static void describe(ClassBuilder<Light>& c);
};

}  // namespace bus
