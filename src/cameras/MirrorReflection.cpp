/*
 * Just before a camera draws the mirror, onBeforeObjectRender gets the texture and hidden camera
 * for that viewer, copies the viewer's settings, mirrors its view, renders and hands the texture
 * to the materials. A flag shared by all mirrors of the runtime keeps this from nesting. Textures
 * and cameras are made on first use and dropped in onDeactivate, so a mirror that is activated
 * again builds them anew.
 */
#include "cameras/MirrorReflection.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/render/Camera.h"
#include "platform/render/FlareLayer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Skybox.h"

namespace bus {

namespace {
constexpr const char* kReflectionProperty = "_ReflectionTex";
/// Never drawn into a mirror.
constexpr int kHiddenLayerBit = 1 << 4;
constexpr int kDepthBits = 16;

/// One per runtime: set while any mirror renders its reflection.
struct MirrorRendering {
  bool inside = false;
};
}  // namespace

void MirrorReflection::describe(ClassBuilder<MirrorReflection>& c) {
  c.field("m_DisablePixelLights", &MirrorReflection::m_DisablePixelLights)
      .field("m_TextureSize", &MirrorReflection::m_TextureSize)
      .field("m_ClipPlaneOffset", &MirrorReflection::m_ClipPlaneOffset)
      .field("m_ReflectLayers", &MirrorReflection::m_ReflectLayers)
      .field("m_OldReflectionTextureSize", &MirrorReflection::m_OldReflectionTextureSize);
}

// The flag lives in the runtime's shared services rather than in the mirror, because a reflection
// can contain other mirrors, and these have to see it too.
bool& MirrorReflection::insideFlag() const { return services().shared<MirrorRendering>().inside; }
bool MirrorReflection::insideRendering() const { return insideFlag(); }

void MirrorReflection::onBeforeObjectRender() {
  if (!enabled()) return;
  MeshRenderer* renderer = getComponent<MeshRenderer>();
  if (!renderer || !renderer->sharedMaterial() || !renderer->enabled()) return;
  RenderSettings& settings = rendering();
  Camera* viewer = settings.currentCamera.get();
  if (!viewer) return;

  bool& inside = insideFlag();
  if (inside) return;
  // Every path from here on has to reach the reset at the end; a return in between would leave all
  // mirrors of this runtime without new pictures.
  inside = true;

  Camera* made = nullptr;
  CreateMirrorObjects(*viewer, made);
  // After Render the camera is reached through this handle instead of the raw pointer, so that one
  // destroyed in the meantime is not touched.
  Ref<Camera> reflection = made;

  Vec3 pos = transform().position();
  Vec3 normal = transform().up();
  int oldPixelLights = settings.pixelLightCount;
  if (m_DisablePixelLights) settings.pixelLightCount = 0;
  UpdateCameraModes(*viewer, made);

  // Points p on the plane satisfy dot(normal, p) + w = 0. For a mirror at height 2 facing straight
  // up, with offset 0.07, w is -2.07, which puts the plane at height 2.07.
  Vec4 plane{normal, -Vec3::Dot(normal, pos) - m_ClipPlaneOffset};
  Mat4 reflectionMat = Mat4::zero();
  CalculateReflectionMatrix(reflectionMat, plane);
  Vec3 eye = viewer->transform().position();
  Vec3 mirroredEye = reflectionMat.multiplyPoint3x4(eye);

  // The reflection applies first and the viewer's view second, so the viewer's camera in effect
  // looks at a mirrored world. This has to precede CameraSpacePlane, which reads the matrix back
  // from this camera.
  made->setWorldToCameraMatrix(viewer->worldToCameraMatrix() * reflectionMat);
  Vec4 clip = CameraSpacePlane(*made, pos, normal, 1.0f);
  // The oblique projection makes the mirror plane the near plane. Without it, things behind the
  // mirror would stand between the mirrored eye and the scene and cover the reflection.
  made->setProjectionMatrix(viewer->calculateObliqueMatrix(clip));
  // With all layers set (-1) the mask becomes -17, which is every layer but 4.
  made->cullingMask = m_ReflectLayers & ~kHiddenLayerBit;
  // Set on every pass, so reflection cameras made earlier also follow a texture that was remade
  // for a new size.
  made->targetTexture = m_ReflectionTexture;

  // A mirrored view winds every triangle the other way.
  settings.invertCulling = true;
  Transform& rt = made->transform();
  rt.setPosition(mirroredEye);
  Vec3 angles = viewer->transform().eulerAngles();
  rt.setEulerAngles({0, angles.y, angles.z});
  made->Render();
  if (Camera* still = reflection.get()) still->transform().setPosition(eye);
  settings.invertCulling = false;

  // Each mirror fills its own copy of the material: mirrors that share one would otherwise all
  // show whichever reflection rendered last.
  for (std::size_t i = 0; i < renderer->sharedMaterials.size(); ++i) {
    const std::shared_ptr<Material>& shared = renderer->sharedMaterials[i];
    if (!shared || !shared->hasTextureSlot(kReflectionProperty)) continue;
    renderer->material(i)->setTexture(kReflectionProperty, m_ReflectionTexture);
  }
  // The light count and the culling direction belong to the shared render settings, so both have
  // to be put back before the viewer goes on drawing.
  if (m_DisablePixelLights) settings.pixelLightCount = oldPixelLights;
  inside = false;
}

void MirrorReflection::CreateMirrorObjects(Camera& currentCamera, Camera*& reflectionCamera) {
  reflectionCamera = nullptr;
  // True on first use, after onDeactivate has dropped the texture, and when m_TextureSize was
  // changed at run time.
  if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
    m_ReflectionTexture = Texture::makeRenderTexture("__MirrorReflection" + std::to_string(instanceId()),
                                                     m_TextureSize, m_TextureSize, kDepthBits);
    m_ReflectionTexture->isPowerOfTwo = true;
    m_OldReflectionTextureSize = m_TextureSize;
  }

  // A new viewer gets an empty slot here. A slot whose camera no longer exists also reads as null
  // and is filled again below.
  Ref<Camera>& slot = m_ReflectionCameras[currentCamera.instanceId()];
  if (Camera* existing = slot.get()) {
    reflectionCamera = existing;
    return;
  }
  GameObject& o = scene().createObject("Mirror Refl Camera id" + std::to_string(instanceId()) + " for " +
                                       std::to_string(currentCamera.instanceId()));
  Camera& cam = o.addComponent<Camera>();
  o.addComponent<Skybox>();
  // Renders only when the mirror asks it to.
  cam.setEnabled(false);
  o.transform().setPosition(transform().position());
  o.transform().setRotation(transform().rotation());
  o.addComponent<FlareLayer>();
  slot = &cam;
  reflectionCamera = &cam;
}

// Runs before every reflection, so changes to the viewer, such as a new field of view, show up in
// the mirror at once.
void MirrorReflection::UpdateCameraModes(Camera& src, Camera* dest) {
  if (!dest) return;
  dest->clearFlags = src.clearFlags;
  dest->backgroundColor = src.backgroundColor;
  if (src.clearFlags == CameraClear::Skybox) {
    Skybox* sky = src.getComponent<Skybox>();
    Skybox* destSky = dest->getComponent<Skybox>();
    if (destSky) {
      // When the viewer has no sky material of its own, the copy's Skybox is switched off, or it
      // would keep showing the one taken over earlier.
      if (sky && sky->material) {
        destSky->setEnabled(true);
        destSky->material = sky->material;
      } else {
        destSky->setEnabled(false);
      }
    }
  }
  dest->farClipPlane = src.farClipPlane;
  dest->nearClipPlane = src.nearClipPlane;
  dest->orthographic = src.orthographic;
  dest->fieldOfView = src.fieldOfView;
  dest->aspect = src.aspect;
  dest->orthographicSize = src.orthographicSize;
}

// Builds the identity minus 2nn^T with the translation -2wn, which is a pure reflection only for a
// unit normal. For normal (0, 1, 0) and w = -2.07, y becomes -y + 4.14, so an eye at height 5
// lands at -0.86.
void MirrorReflection::CalculateReflectionMatrix(Mat4& reflectionMat, Vec4 plane) {
  const float n[3] = {plane.x, plane.y, plane.z};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col)
      reflectionMat.at(row, col) = (row == col ? 1.0f : 0.0f) - 2 * n[row] * n[col];
    reflectionMat.at(row, 3) = -2 * plane.w * n[row];
  }
  reflectionMat.setRow(3, {0, 0, 0, 1});
}

Vec4 MirrorReflection::CameraSpacePlane(const Camera& cam, Vec3 pos, Vec3 normal, float sideSign) const {
  Vec3 offsetPos = pos + normal * m_ClipPlaneOffset;
  Mat4 view = cam.worldToCameraMatrix();
  // The point takes the view's translation, while the normal is a direction and takes only its
  // rotation part. With an identity view, a mirror at height 2 facing up and offset 0.07, the
  // result is (0, 1, 0, -2.07); a sideSign of -1 would negate all four numbers.
  Vec3 cpos = view.multiplyPoint3x4(offsetPos);
  Vec3 cnormal = view.multiplyVector(normal).normalized() * sideSign;
  return {cnormal, -Vec3::Dot(cpos, cnormal)};
}

void MirrorReflection::onDeactivate() {
  if (m_ReflectionTexture) {
    // Nothing keeps the picture once the mirror lets it go, its own materials included.
    if (MeshRenderer* renderer = getComponent<MeshRenderer>())
      for (const std::shared_ptr<Material>& m : renderer->sharedMaterials)
        if (m && m->getTexture(kReflectionProperty) == m_ReflectionTexture)
          m->setTexture(kReflectionProperty, nullptr);
    m_ReflectionTexture.reset();
  }
  // The hidden cameras are scene objects of their own and would outlive the mirror if they were
  // not destroyed here.
  for (auto& [viewer, cam] : m_ReflectionCameras)
    if (Camera* c = cam.get()) scene().destroyImmediate(c->gameObject());
  m_ReflectionCameras.clear();
}

}  // namespace bus
