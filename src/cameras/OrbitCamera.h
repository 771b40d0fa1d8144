#pragma once
// OrbitCamera: what the three orbit cameras share. Each frame the yaw `x` and pitch `y` become a
// rotation, and the camera sits `distance` behind the target along it. Drags, pinches, the pointer
// axes and the scroll wheel change angles and distance, but only while `canDrag` is set.
// The members differ in three points only: whether the per-frame step needs a camera on the
// object, whether the start freezes the object's body rotation, and which target the start takes.

#include "cameras/CameraClearance.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

class OrbitCamera : public SceneComponent {
 public:
  Ref<Transform> target;
  /// Orbit radius, metres.
  float distance = 1.5f;
  /// Interpolation factor towards the desired place; 1 or more places the camera exactly.
  int cameraSpeed = 5;
  float xSpeed = 175;
  float ySpeed = 75;
  /// 0 switches pinch zoom off.
  float pinchSpeed = 0;
  /// Finger spread at the previous and the current pinch step, pixels.
  float lastDist = 0;
  float curDist = 0;
  /// Pitch limits, degrees.
  int yMinLimit = 10;
  int yMaxLimit = 80;
  /// Yaw limits, kept for the scenes; yaw is never clamped.
  int xLimMin = -90;
  int xLimMax = 140;
  float minDistance = 0.5f;
  float maxDistance = 1.5f;
  /// Yaw and pitch, degrees.
  float x = 0;
  float y = 0;
  /// The last one-finger drag.
  Touch touch;
  bool canDrag = false;
  /// Keeps the configured target instead of searching for one.
  bool isGarage = false;
  /// Yaw taken once the start routine has found the target.
  float newXValue = -15;
  /// Metres added to the target's height.
  float yOffset = 0;

  void onBegin() override;
  void onFrame() override;

  float ClampAngle(float angle, float min, float max);

 protected:
  struct Traits {
    bool needsCamera;
    bool freezesBody;
    /// Comes in front of a wall or house between it and its target rather than behind or in it.
    bool keepsClear = false;
  };
  explicit OrbitCamera(Traits traits) : traits_(traits) {}
  /// The target the start routine takes; null when the searched object does not exist.
  virtual Transform* findTarget() = 0;

  template <class T>
  static void describeOrbit(ClassBuilder<T>& c) {
    c.field("target", member<T>(&OrbitCamera::target))
        .field("distance", member<T>(&OrbitCamera::distance))
        .field("cameraSpeed", member<T>(&OrbitCamera::cameraSpeed))
        .field("xSpeed", member<T>(&OrbitCamera::xSpeed))
        .field("ySpeed", member<T>(&OrbitCamera::ySpeed))
        .field("pinchSpeed", member<T>(&OrbitCamera::pinchSpeed))
        .field("lastDist", member<T>(&OrbitCamera::lastDist))
        .field("curDist", member<T>(&OrbitCamera::curDist))
        .field("yMinLimit", member<T>(&OrbitCamera::yMinLimit))
        .field("yMaxLimit", member<T>(&OrbitCamera::yMaxLimit))
        .field("xLimMin", member<T>(&OrbitCamera::xLimMin))
        .field("xLimMax", member<T>(&OrbitCamera::xLimMax))
        .field("minDistance", member<T>(&OrbitCamera::minDistance))
        .field("maxDistance", member<T>(&OrbitCamera::maxDistance))
        .field("x", member<T>(&OrbitCamera::x))
        .field("y", member<T>(&OrbitCamera::y))
        .field("canDrag", member<T>(&OrbitCamera::canDrag))
        .field("isGarage", member<T>(&OrbitCamera::isGarage))
        .field("newXValue", member<T>(&OrbitCamera::newXValue))
        .field("yOffset", member<T>(&OrbitCamera::yOffset))
        .op("ClampAngle", static_cast<float (T::*)(float, float, float)>(&OrbitCamera::ClampAngle));
  }

 private:
  template <class T, class F>
  static F T::*member(F OrbitCamera::*m) {
    return m;
  }
  TimedRoutine start();
  void applyInput();

  Traits traits_;
  Clearance clearance_;
};

}  // namespace bus
