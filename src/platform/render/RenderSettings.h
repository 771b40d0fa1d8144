#pragma once
// Scene-wide rendering state that the game sets: ambient light, sky, quality.

#include <memory>

#include "platform/Ref.h"
#include "platform/assets/Material.h"

namespace bus {

class Camera;

struct RenderSettings {
  float ambientIntensity = 1;
  Rgba ambientLight{0.2f, 0.2f, 0.2f, 1};
  /// The sky's material; the window blends its day and night colours by its "_Blend" float.
  std::shared_ptr<Material> skybox;
  int qualityLevel = 0;
  int pixelLightCount = 4;
  /// Set while drawing a mirrored view, whose triangles wind the other way.
  bool invertCulling = false;
  /// The camera drawing right now, during onBeforeObjectRender; empty otherwise.
  Ref<Camera> currentCamera;
};

}  // namespace bus
