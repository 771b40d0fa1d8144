/*
 * The start routine takes yaw and pitch from the object's rotation, waits briefly, then looks for
 * the target and sets the starting yaw. Each frame applies input if dragging is allowed, clamps
 * the pitch, and places and turns the camera from the resulting angles and distance. A frame
 * without a target changes nothing.
 */
#include "cameras/OrbitCamera.h"

#include "cameras/CameraClearance.h"
#include "platform/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

namespace bus {

namespace {
/// Drag gains are tuned per 50 Hz step.
constexpr float kGainStep = 0.02f;
constexpr float kStartDelaySeconds = 0.3f;
}  // namespace

float OrbitCamera::ClampAngle(float angle, float min, float max) {
  // Wraps by one turn at most before clamping: with limits 10 and 80, -370 becomes -10 and then
  // 10.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return Clamp(angle, min, max);
}

void OrbitCamera::onBegin() { startRoutine("start", start()); }

TimedRoutine OrbitCamera::start() {
  Vec3 angles = transform().eulerAngles();
  x = angles.y;
  y = angles.x;
  if (traits_.freezesBody)
    if (RigidBody* body = getComponent<RigidBody>()) body->setFreezeRotation(true);
  co_await waitSeconds(kStartDelaySeconds);
  if (!isGarage) {
    Transform* found = findTarget();
    // Without a target the routine ends here, so the yaw reset below is skipped too.
    if (!found) co_return;
    target = found;
  }
  x = newXValue;
}

void OrbitCamera::applyInput() {
  const Input& in = input();
  // Scrolling is proportional to the distance: an axis value of -0.1 at 1.5 gives 1.35.
  distance += in.getAxis("Mouse ScrollWheel") * distance;
  distance = Clamp(distance, minDistance, maxDistance);

  int touches = in.touchCount();
  if (touches == 1 && in.getTouch(0).phase == TouchPhase::Moved) {
    touch = in.getTouch(0);
    // With xSpeed 175, a drag of 10 pixels turns the camera by 35 degrees.
    x += touch.deltaPosition.x * xSpeed * kGainStep;
    y -= touch.deltaPosition.y * ySpeed * kGainStep;
  }
  if (touches >= 2) {
    Touch t0 = in.getTouch(0), t1 = in.getTouch(1);
    if (t0.phase == TouchPhase::Moved || t1.phase == TouchPhase::Moved) {
      curDist = Vec2::Distance(t0.position, t1.position);
      float d = (t0.deltaPosition - t1.deltaPosition).magnitude();
      // Fingers moving apart push the camera away; an unchanged spread counts as closing.
      if (curDist > lastDist)
        distance += d * pinchSpeed / 10.0f;
      else
        distance -= d * pinchSpeed / 10.0f;
      lastDist = curDist;
    }
  }
  if (touches == 2) {
    x += in.getAxis("Mouse X") * xSpeed * kGainStep;
    y -= in.getAxis("Mouse Y") * ySpeed * kGainStep;
  }
}

void OrbitCamera::onFrame() {
  Transform* t = target.get();
  if (!t) return;
  if (traits_.needsCamera && !getComponent<Camera>()) return;
  if (canDrag) applyInput();
  y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  Quat r = Quat::Euler(y, x, 0);
  Vec3 aim = t->position();
  Vec3 desired = r * Vec3(0, 0, -distance) + Vec3(aim.x, aim.y + yOffset, aim.z);
  Transform& self = transform();
  // cameraSpeed is an integer, so the clamped factor is either 0 or 1: the camera stays where it
  // is or goes straight to the desired place.
  Vec3 next = Vec3::Lerp(self.position(), desired, Clamp01(static_cast<float>(cameraSpeed)));
  // Checked last, on the place the camera will really take, along the line from the raised aim
  // point.
  if (traits_.keepsClear) next = clearance_.of(physics(), Vec3(aim.x, aim.y + yOffset, aim.z), next);
  self.setPosition(next);
  self.setRotation(r);
}

}  // namespace bus
