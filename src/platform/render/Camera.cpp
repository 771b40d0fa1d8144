#include "platform/render/Camera.h"

#include "platform/Reflect.h"
#include "platform/Services.h"
#include "platform/Transform.h"

namespace bus {

Mat4 Camera::worldToCameraMatrix() const {
  if (worldToCamera_) return *worldToCamera_;
  // Camera space looks down -z, as projection matrices expect: flip z of the object's frame.
  Mat4 flip;
  flip.at(2, 2) = -1;
  Transform& t = transform();
  return flip * Mat4::TRS(t.position(), t.rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projectionMatrix() const { return projectionMatrix(aspect); }

Mat4 Camera::projectionMatrix(float withAspect) const {
  if (projection_) return *projection_;
  return orthographic ? Mat4::Orthographic(orthographicSize, withAspect, nearClipPlane, farClipPlane)
                      : Mat4::Perspective(fieldOfView, withAspect, nearClipPlane, farClipPlane);
}

Mat4 Camera::calculateObliqueMatrix(Vec4 clipPlane) const {
  // The far corner of the view opposite the plane goes to clip-space (±1, ±1, 1, 1); scaling the
  // plane so that it maps there keeps the far plane as close to the old one as it can be.
  Mat4 p = projectionMatrix();
  auto sgn = [](float a) { return a > 0 ? 1.0f : (a < 0 ? -1.0f : 0.0f); };
  Vec4 q = p.inverse() * Vec4{sgn(clipPlane.x), sgn(clipPlane.y), 1, 1};
  float dot = Vec4::Dot(clipPlane, q);
  if (dot == 0) return p;
  Vec4 c = clipPlane * (2.0f / dot);
  p.setRow(2, c - p.getRow(3));
  return p;
}

void Camera::Render() {
  ++renderRequests;
  services().renderer().render(*this);
}

bool Camera::sees(Vec3 centre, float radius) const { return SphereInside(frustumPlanes(), centre, radius); }

void Camera::describe(ClassBuilder<Camera>& c) {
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

}  // namespace bus
