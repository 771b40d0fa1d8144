#include "platform/render/Camera.h"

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
