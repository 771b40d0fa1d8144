#pragma once
// A raycast vehicle: the wheels of one body, each a ray down its suspension, pushing and gripping
// the chassis. Every conversion between the wheel-collider port and the simulation lives here.
// The backend runs it at the start of each substep and touches no scene state: the backend copies
// the wheels' settings in before a step and the results out after it.

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/Math.h"

namespace bus::engine {

struct WheelState {
  // In, from the port (lengths in metres, torques in N·m, angles in degrees).
  Vec3 hardPoint;  // the wheel centre at full compression, in the chassis' centre-of-mass frame
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  float spring = 35000;
  float damper = 4500;
  float targetPosition = 0.5f;  // 0 holds the unloaded wheel at full extension, 1 at full compression
  float forceHeight = 0;        // tyre forces act this far above the contact
  float forwardFriction = 1;
  float sidewaysFriction = 1;
  float motorTorque = 0;
  float brakeTorque = 0;
  float steerAngle = 0;

  // Out.
  bool grounded = false;
  const btCollisionObject* ground = nullptr;
  Vec3 point{}, normal = Vec3::up(), forwardDir = Vec3::forward(), sidewaysDir = Vec3::right();
  float extension = 0;  // metres below the hard point
  float suspensionForce = 0;
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  float spinDegrees = 0;
  float spinRate = 0;  // radians per second
};

class Vehicle : public btActionInterface {
 public:
  explicit Vehicle(btRigidBody& chassis) : chassis_(&chassis) {}

  std::vector<WheelState> wheels;
  /// World gravity, for holding a braked vehicle still.
  btVector3 gravity{0, -9.81f, 0};

  void updateAction(btCollisionWorld* world, btScalar dt) override;
  void debugDraw(btIDebugDraw*) override {}

  /// The wheel's centre and rotation in the world, from the chassis' current transform.
  void worldPose(const WheelState& w, Vec3& position, Quat& rotation) const;
  btRigidBody& chassis() const { return *chassis_; }

 private:
  void castWheel(btCollisionWorld& world, WheelState& w, const btTransform& frame, btScalar dt);
  /// A grounded wheel's tyre this substep: where and along which axes it pushes, and how hard it may.
  struct Tyre {
    WheelState* w;
    btVector3 contact, at, fwd, side;
    float jacF, jacS, drive, cap, limF, limS;
    float brake = 0, sideways = 0;  // impulses given so far this substep
  };
  /// Turns the wheel with the ground under it (or spins it down in the air) and, on a chassis that
  /// moves, adds its tyre to `tyres`.
  void rollWheel(WheelState& w, const btMatrix3x3& basis, const btVector3& up, bool dynamic, btScalar dt,
                 std::vector<Tyre>& tyres);
  /// Pushes the chassis with every tyre's drive, brake and grip together.
  void solveTyres(std::vector<Tyre>& tyres, const btVector3& gravity, btScalar dt);
  btRigidBody* chassis_;
};

}  // namespace bus::engine
