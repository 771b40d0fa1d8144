/*
 * Takes the camera and the material's tint once at begin, then rewrites the tint's alpha from the
 * camera distance on each frame while the mesh is seen. Red, green and blue stay as they were at
 * begin; without a camera or a material the frame does nothing.
 */
#include "world/ShaftVolume.h"

#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MainCamera.h"
#include "platform/render/MeshRenderer.h"

namespace bus {

void ShaftVolume::describe(ClassBuilder<ShaftVolume>& c) {
  c.field("target", &ShaftVolume::target)
      .field("mat", &ShaftVolume::mat)
      .field("mainColor", &ShaftVolume::mainColor)
      .field("multiplier", &ShaftVolume::multiplier)
      .field("MaxDistance", &ShaftVolume::MaxDistance)
      .field("distance", &ShaftVolume::distance)
      .field("eulerAngleOffset", &ShaftVolume::eulerAngleOffset)
      .field("canCompute", &ShaftVolume::canCompute);
}

void ShaftVolume::onBegin() {
  Camera* cam = findMainCamera(scene());
  target = cam ? &cam->transform() : nullptr;
  MeshRenderer* r = getComponent<MeshRenderer>();
  mat = r ? r->material() : nullptr;
  if (mat) mainColor = mat->getColor("_TintColor");
}

void ShaftVolume::onFrame() {
  Transform* t = target.get();
  if (!t || !mat || !canCompute) return;
  // With `multiplier` at 100, a camera 25 m away gives an alpha of 0.25.
  distance = Vec3::Distance(transform().position(), t->position());
  // Left unclamped: past `multiplier` metres the shader gets an alpha above 1.
  mat->setColor("_TintColor", {mainColor.r, mainColor.g, mainColor.b, distance / multiplier});
}

}  // namespace bus
