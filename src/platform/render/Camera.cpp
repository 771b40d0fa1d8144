#include "platform/render/Camera.h"

#include "platform/Services.h"
#include "platform/Transform.h"

namespace bus {

Mat4 Camera::worldToCameraMatrix() const {
  // Camera space looks down -z, as projection matrices expect: flip z of the object's frame.
  Mat4 flip;
  flip.at(2, 2) = -1;
  Transform& t = transform();
  return flip * Mat4::TRS(t.position(), t.rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projectionMatrix() const {
  return orthographic ? Mat4::Orthographic(orthographicSize, aspect, nearClipPlane, farClipPlane)
                      : Mat4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

}  // namespace bus

namespace bus {

void Camera::Render() {
  ++renderRequests;
  services().renderer().render(*this);
}

bool Camera::sees(Vec3 centre, float radius) const {
  Vec3 local = transform().inverseTransformPoint(centre);
  if (local.z + radius < nearClipPlane || local.z - radius > farClipPlane) return false;
  float halfHeight =
      orthographic ? orthographicSize : std::tan(fieldOfView * kDeg2Rad * 0.5f) * std::max(local.z, 0.0f);
  float halfWidth = halfHeight * aspect;
  return std::fabs(local.x) <= halfWidth + radius && std::fabs(local.y) <= halfHeight + radius;
}

}  // namespace bus
