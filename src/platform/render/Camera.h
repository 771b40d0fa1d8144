#pragma once
// Camera: a view of the scene. The game sets its lens and flags; the window backend draws through
// every enabled camera, lowest depth first, into the screen or its target texture.

#include <memory>

#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/SceneComponent.h"
#include "platform/assets/Texture.h"

namespace bus {

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };
template <>
struct EnumNames<CameraClear> {
  static constexpr const char* type = "CameraClear";
  static constexpr std::array names{"Skybox", "SolidColor", "Depth", "Nothing"};
};

class Camera : public SceneComponent {
 public:
  /// Vertical, degrees.
  float fieldOfView = 60;
  float aspect = 16.0f / 9.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;
  float depth = 0;
  CameraClear clearFlags = CameraClear::Skybox;
  Rgba backgroundColor{0.19f, 0.3f, 0.47f, 1};
  /// Bit i set: objects on layer i are drawn.
  int cullingMask = -1;
  /// Drawn into this texture instead of the screen when set.
  std::shared_ptr<Texture> targetTexture;

  /// World to camera space; the camera looks down its forward axis.
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;
  /// Renders now, into the target texture when there is one.
  void Render();
  /// Renders asked for by Render, for tests.
  int renderRequests = 0;
  /// Whether a sphere lies at least partly inside the view.
  bool sees(Vec3 centre, float radius) const;

  static void describe(ClassBuilder<Camera>& c) {
    c.field("fieldOfView", &Camera::fieldOfView)
        .field("aspect", &Camera::aspect)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("cullingMask", &Camera::cullingMask)
        .field("targetTexture", &Camera::targetTexture)
        .op("Render", &Camera::Render);
  }
};

}  // namespace bus
