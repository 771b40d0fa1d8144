#pragma once
// A scene file's "renderSettings" section: the sky's material, ambient light and fog of the scene.
//   "renderSettings": {"skybox": "Sky", "ambientLight": [0.2, 0.2, 0.2], "ambientIntensity": 1,
//                      "fog": true, "fogColor": [0.6, 0.6, 0.7], "fogMode": "Linear",
//                      "fogDensity": 0.01, "fogStartDistance": 20, "fogEndDistance": 300}
// Every entry is optional; what a scene leaves out is the default.

#include "platform/ReflectJson.h"
#include "platform/render/RenderSettings.h"

namespace bus::engine {

/// Checks the section (`section` null when the file has none) and reports what is wrong through
/// `ctx`. With `into`, sets its per-scene settings: the section's, the defaults for the rest.
void readRenderSettings(const Json* section, LoadContext& ctx, RenderSettings* into);

}  // namespace bus::engine
