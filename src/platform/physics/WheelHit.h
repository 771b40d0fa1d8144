#pragma once
// WheelHit: where a wheel touches the ground, as a wheel collider reports it.

#include "platform/Math.h"
#include "platform/Ref.h"

namespace bus {

class Collider;

struct WheelHit {
  /// What the wheel stands on; empty if that collider has gone since.
  Ref<Collider> collider;
  /// World space.
  Vec3 point{};
  Vec3 normal = Vec3::up();
  /// The wheel's rolling and sideways directions along the ground, world space.
  Vec3 forwardDir = Vec3::forward();
  Vec3 sidewaysDir = Vec3::right();
  /// Suspension force, N.
  float force = 0;
  /// Grip used along the rolling direction, signed: drive or brake force over the force the tyre can
  /// hold; beyond ±1 the wheel spins or locks.
  float forwardSlip = 0;
  /// Sliding across the rolling direction: the contact's sideways speed over its rolling speed (at
  /// least 1 m/s); signed, positive to the right.
  float sidewaysSlip = 0;
};

}  // namespace bus
