#pragma once
// SmoothFollow: the driving camera. It chases the vehicle tagged "Player" from behind, turning after
// its heading more keenly the faster it goes, easing its height, and widening the view with speed.
// Its start also applies the stored screen mode and reloads the scene once per entry.

#include "cameras/CameraClearance.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

template <class T>
class ClassBuilder;
class Camera;
class RigidBody;
class VehicleController2017;

class SmoothFollow : public SceneComponent {
 public:
  Ref<Camera> currentCamera;
  /// The vehicle.
  Ref<Transform> target;
  /// Metres behind and above the look point.
  float distance = 10;
  float height = 5;
  /// Per second.
  float heightDamping = 2;
  /// Per second; set from the speed every frame.
  float rotationDamping = 3;
  /// The look point relative to the vehicle, turned with its heading.
  Vec3 offset{};
  Ref<RigidBody> carRigidBody;
  /// Vertical field of view, degrees.
  float minFov = 60;
  float maxFov = 74;
  float brakeFov = 44;
  bool isBraking = false;
  /// Miles per hour.
  float speed = 0;
  /// Per second.
  float speedDamp = 30;
  Ref<VehicleController2017> vehicleController;

  void onBegin() override;
  void onFrame() override;

  static void describe(ClassBuilder<SmoothFollow>& c);

 private:
  TimedRoutine start();
  Clearance clearance_;
};

}  // namespace bus
