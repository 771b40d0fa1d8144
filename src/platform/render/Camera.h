#pragma once
// Camera: a view of the scene. The game sets its lens and flags; the window backend draws through
// every enabled camera, lowest depth first, into the screen or its target texture.

#include <memory>
#include <optional>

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

  /// World to camera space, in which the camera looks down -z (its forward axis flipped), as
  /// projection matrices expect. From the transform unless the game has set one.
  Mat4 worldToCameraMatrix() const;
  /// Set by the game (a mirror's reflected view); kept until reset, whatever the transform does.
  void setWorldToCameraMatrix(const Mat4& m) { worldToCamera_ = m; }
  void resetWorldToCameraMatrix() { worldToCamera_.reset(); }
  bool hasCustomWorldToCamera() const { return worldToCamera_.has_value(); }
  Mat4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

  /// Camera to clip space (OpenGL's -1 … 1 depth). From the lens fields unless the game has set one.
  Mat4 projectionMatrix() const;
  /// Set by the game (an oblique projection); kept until reset, whatever the lens fields say.
  void setProjectionMatrix(const Mat4& m) { projection_ = m; }
  void resetProjectionMatrix() { projection_.reset(); }
  bool hasCustomProjection() const { return projection_.has_value(); }
  /// The projection from the lens fields with another aspect (a window's), unless one is set.
  Mat4 projectionMatrix(float withAspect) const;
  /// This camera's projection with its near plane moved onto `clipPlane`, a plane in camera space
  /// (a, b, c, d) facing into the view: everything behind it is clipped (oblique near-plane clipping).
  Mat4 calculateObliqueMatrix(Vec4 clipPlane) const;
  /// Projection × view: world to clip space.
  Mat4 worldToClipMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
  /// Renders now, into the target texture when there is one.
  void Render();
  /// Renders asked for by Render, for tests.
  int renderRequests = 0;
  /// Whether a sphere lies at least partly inside the view, by the matrices in use.
  bool sees(Vec3 centre, float radius) const;
  /// The planes bounding the view, for testing many spheres against one camera.
  std::array<Plane, 6> frustumPlanes() const { return FrustumPlanes(worldToClipMatrix()); }

 private:
  std::optional<Mat4> worldToCamera_;
  std::optional<Mat4> projection_;

 public:
  static void describe(ClassBuilder<Camera>& c);
};

}  // namespace bus
