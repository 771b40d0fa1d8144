#pragma once
// Trailer: on the trailer's root. Its wheel models follow the wheel colliders, and once coupled the
// wheels get a token torque so that they roll freely behind the vehicle.

#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

template <class T>
class ClassBuilder;
class WheelCollider;
class RigidBody;

class Trailer : public SceneComponent {
 public:
  std::vector<Ref<WheelCollider>> Wheel_Colliders;
  /// The visible wheels, in the colliders' order.
  std::vector<Ref<Transform>> Wheel_Transforms;
  /// Found at start.
  Ref<RigidBody> rigid;
  /// In the body's frame, given to the body at start.
  Vec3 centerOfMass;
  /// Coupled to a vehicle.
  bool isActive = false;

  void onBegin() override;
  void onFrame() override;

  /// Couples or uncouples the turn-signal lamps and the joint's collisions along with the flag.
  void SetActive(bool state);

  static void describe(ClassBuilder<Trailer>& c);
};

}  // namespace bus
