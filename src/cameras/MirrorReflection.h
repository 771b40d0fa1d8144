#pragma once
// MirrorReflection: a flat planar mirror (a bus's side mirror). Whenever a camera is about to draw
// the mirror, a hidden reflection camera renders the scene as seen in the mirror into a texture,
// its near plane laid into the mirror plane, and the mirror's materials get it as "_ReflectionTex".
// The plane passes through the object's position with the object's up direction as normal.

#include <map>
#include <memory>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/assets/Texture.h"

namespace bus {

template <class T>
class ClassBuilder;
class Camera;

class MirrorReflection : public SceneComponent {
 public:
  /// Per-pixel lights off while the reflection renders.
  bool m_DisablePixelLights = true;
  /// Edge of the square reflection texture, texels.
  int m_TextureSize = 256;
  /// Metres by which the plane is pushed along its normal before reflecting and clipping.
  float m_ClipPlaneOffset = 0.07f;
  /// Layers drawn into the reflection; layer 4 never is.
  int m_ReflectLayers = -1;
  /// By the viewing camera's instance id: one reflection camera per camera that drew this mirror.
  std::map<int, Ref<Camera>> m_ReflectionCameras;
  /// Shared by every viewing camera of this mirror.
  std::shared_ptr<Texture> m_ReflectionTexture;
  int m_OldReflectionTextureSize = 0;

  /// Whether some mirror of this runtime is rendering its reflection right now: a mirror seen in a
  /// reflection keeps its last picture instead of recursing.
  bool insideRendering() const;

  void onBeforeObjectRender() override;
  void onDeactivate() override;

  /// Makes or reuses the texture and the reflection camera for `currentCamera`.
  void CreateMirrorObjects(Camera& currentCamera, Camera*& reflectionCamera);
  /// Copies the drawing settings of the viewing camera `src` to `dest`.
  static void UpdateCameraModes(Camera& src, Camera* dest);
  /// The reflection in `plane` (a, b, c, d), (a, b, c) a unit normal.
  static void CalculateReflectionMatrix(Mat4& reflectionMat, Vec4 plane);
  /// The mirror plane, pushed by the clip offset, in `cam`'s camera space, facing `sideSign`.
  Vec4 CameraSpacePlane(const Camera& cam, Vec3 pos, Vec3 normal, float sideSign) const;
  static float sgn(float a) { return a > 0 ? 1.0f : (a < 0 ? -1.0f : 0.0f); }

  static void describe(ClassBuilder<MirrorReflection>& c);

 private:
  bool& insideFlag() const;
};

}  // namespace bus
