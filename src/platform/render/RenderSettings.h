#pragma once
// Scene-wide rendering state that the game sets: ambient light, sky and fog (from the scene file,
// back to the defaults on every scene load), and quality, pixel lights and culling (kept).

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
  int qualityLevel = 0;
  /// Whether the last quality change asked for the costly parts (anti-aliasing) to change too.
  bool qualityExpensiveChanges = true;
  int pixelLightCount = 4;
  /// Set while drawing a mirrored view, whose triangles wind the other way.
  bool invertCulling = false;
  /// The camera drawing right now, during onBeforeObjectRender; empty otherwise.
  Ref<Camera> currentCamera;

  void setQualityLevel(int level, bool applyExpensiveChanges = true) {
    qualityLevel = level;
    qualityExpensiveChanges = applyExpensiveChanges;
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
