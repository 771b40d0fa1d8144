#pragma once
// Scene-wide rendering state that the game sets: ambient light, sky and fog (from the scene file,
// back to the defaults on every scene load), and quality (with its pixel lights and shadow reach)
// and culling (kept).

#include <algorithm>
#include <array>
#include <memory>

#include "platform/Ref.h"
#include "platform/assets/Material.h"

namespace bus {

class Camera;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  // ---- per scene ----
  float ambientIntensity = 1;
  Rgba ambientLight{0.2f, 0.2f, 0.2f, 1};
  /// The sky's material; the window blends its day and night colours by its "_Blend" float.
  std::shared_ptr<Material> skybox;
  bool fog = false;
  Rgba fogColor{0.5f, 0.5f, 0.5f, 1};
  FogMode fogMode = FogMode::ExponentialSquared;
  /// For the exponential modes.
  float fogDensity = 0.01f;
  /// Metres from the camera, for the linear mode.
  float fogStartDistance = 0;
  float fogEndDistance = 300;

  // ---- for the whole run ----
  /// What a quality level draws: 0 low, 1 medium, 2 high. Every level has the sun's shadows (the
  /// player turns them off with the shadow choice); higher ones reach further, with larger maps
  /// and more lamps on each patch of ground.
  struct QualityLevel {
    int pixelLightCount;
    /// Metres round the camera.
    float shadowDistance;
    /// The largest ShadowResolution it draws (0 low … 3 very high).
    int shadowResolutionLimit;
  };
  static constexpr std::array<QualityLevel, 3> kQualityLevels{{{4, 30, 1}, {6, 45, 2}, {8, 60, 3}}};

  int qualityLevel = 0;
  /// Whether the last quality change asked for the costly parts (anti-aliasing) to change too.
  bool qualityExpensiveChanges = true;
  int pixelLightCount = kQualityLevels[0].pixelLightCount;
  float shadowDistance = kQualityLevels[0].shadowDistance;
  int shadowResolutionLimit = kQualityLevels[0].shadowResolutionLimit;
  /// Set while drawing a mirrored view, whose triangles wind the other way.
  bool invertCulling = false;
  /// The camera drawing right now, during onBeforeObjectRender; empty otherwise.
  Ref<Camera> currentCamera;

  /// A level outside the list is taken as the nearest one in it.
  void setQualityLevel(int level, bool applyExpensiveChanges = true) {
    qualityLevel = level;
    qualityExpensiveChanges = applyExpensiveChanges;
    const QualityLevel& q =
        kQualityLevels[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(kQualityLevels.size()) - 1))];
    pixelLightCount = q.pixelLightCount;
    shadowDistance = q.shadowDistance;
    shadowResolutionLimit = q.shadowResolutionLimit;
  }

  /// Takes what a scene sets from `from`; the run-wide settings stay.
  void takeSceneSettings(const RenderSettings& from) {
    ambientIntensity = from.ambientIntensity;
    ambientLight = from.ambientLight;
    skybox = from.skybox;
    fog = from.fog;
    fogColor = from.fogColor;
    fogMode = from.fogMode;
    fogDensity = from.fogDensity;
    fogStartDistance = from.fogStartDistance;
    fogEndDistance = from.fogEndDistance;
  }
  /// Back to the defaults of what a scene sets.
  void resetSceneSettings() { takeSceneSettings(RenderSettings{}); }
};

}  // namespace bus
