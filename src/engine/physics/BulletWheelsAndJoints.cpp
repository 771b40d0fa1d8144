// Before the step: wheels and joints into Bullet.
#include "engine/physics/BulletWorld.h"

namespace bus::engine {

using namespace bullet;

// Turns the scene's wheel and joint ports into what Bullet simulates. Wheels are grouped by owning
// body, and a body with at least one wheel gets a Vehicle, whose wheel states are refilled from
// the ports on each call and then read in every substep. Joints become 6-DOF constraints, kept
// until something they were built from changes. Both methods look bodies up through bodyOf, so the
// body records must be current first.
void BulletPhysics::World::syncWheels() {
  for (auto& [k, wp] : wheels) {
    WheelRec& w = *wp;
    WheelCollider& port = *w.port;
    BodyRec* owner = port.isActiveAndEnabled() ? bodyOf(port.attachedRigidbody()) : nullptr;
    if (owner != w.owner) {
      if (w.owner) w.owner->wheelsDirty = true;
      if (owner) owner->wheelsDirty = true;
      w.owner = owner;
      if (!owner) {
        // With no owner, no vehicle casts this wheel, so its last ground contact would otherwise
        // stay on the port.
        port.isGrounded = false;
        port.groundHit = WheelHit{};
      }
    }
  }
  for (BodyRec* b : order) {
    if (!b->wheelsDirty) continue;
    b->wheelsDirty = false;
    b->wheels.clear();
    for (auto& [k, w] : wheels)
      if (w->owner == b) b->wheels.push_back(w.get());
    // Wheels in object order: a vehicle's wheel indices then follow the scene file.
    std::sort(b->wheels.begin(), b->wheels.end(), [](const WheelRec* x, const WheelRec* y) {
      int ix = x->key->gameObject().instanceId(), iy = y->key->gameObject().instanceId();
      return ix != iy ? ix < iy : x->seq < y->seq;
    });
    if (b->wheels.empty()) {
      b->vehicle.reset();
      b->body->setActivationState(b->port->isKinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
      continue;
    }
    if (!b->vehicle) {
      b->vehicle = std::make_unique<Vehicle>(*b->body);
      // Nothing wakes a resting body when the driver only changes torques.
      b->body->setActivationState(DISABLE_DEACTIVATION);
    }
    // Spin and the other running values outlive a regrouping. The states are gathered in a fresh
    // vector because slots shift: if wheel 0 of three goes, old 1 and 2 become 0 and 1, and
    // writing in place could overwrite a state still to be read.
    std::vector<WheelState> states(b->wheels.size());
    for (std::size_t i = 0; i < b->wheels.size(); ++i) {
      std::optional<std::size_t> old = b->wheels[i]->index;
      if (old && *old < b->vehicle->wheels.size()) states[i] = b->vehicle->wheels[*old];
      b->wheels[i]->index = i;
    }
    b->vehicle->wheels = std::move(states);
  }
  for (BodyRec* b : order) {
    if (!b->vehicle) continue;
    Vec3 bodyPos = b->objectPosition();
    Quat bodyRot = b->objectRotation();
    for (WheelRec* w : b->wheels) {
      WheelCollider& p = *w->port;
      WheelState& s = b->vehicle->wheels[w->index.value_or(0)];
      Vec3 world = p.transform().transformPoint(p.center);
      // Vehicle multiplies this point by the centre-of-mass transform, hence the subtraction: a
      // wheel at (0.8, 0, 1.2) on a body with its centre at (0, -0.5, 0) gives (0.8, 0.5, 1.2).
      s.hardPoint = bodyRot.inverse() * (world - bodyPos) - b->port->centerOfMass();
      s.radius = p.radius;
      s.suspensionDistance = p.suspensionDistance;
      s.spring = p.spring;
      s.damper = p.damper;
      // The spring is unloaded at (1 - target) × travel: target 0.5 with 0.3 m of travel rests at
      // an extension of 0.15 m.
      s.targetPosition = Clamp01(p.targetPosition);
      s.forceHeight = p.forceAppPointDistance;
      s.forwardFriction = p.forwardFriction;
      s.sidewaysFriction = p.sidewaysFriction;
      s.motorTorque = p.motorTorque;
      s.brakeTorque = std::max(0.0f, p.brakeTorque);
      s.steerAngle = p.steerAngle;
    }
  }
}

// Brings each constraint in line with its port, rebuilding it whole on any difference. A port
// without a connected body is held to the world.
void BulletPhysics::World::syncJoints() {
  // The constraint's first axis is our up: Bullet's 6-DOF joint has its one ±90° angle on the second
  // axis, and a trailer's yaw must swing freely, so yaw goes on the first and pitch on the third.
  static const btMatrix3x3 kAxes(0, 0, 1, 1, 0, 0, 0, 1, 0);
  for (auto& [k, jp] : joints) {
    JointRec& j = *jp;
    ConfigurableJoint& p = *j.port;
    BodyRec* a = p.isActiveAndEnabled() ? bodyOf(p.gameObject().getComponent<RigidBody>()) : nullptr;
    BodyRec* b = bodyOf(p.connectedBody.get());
    // A joint to its own body has connectedBody set but b null, so the next test removes it
    // instead of pinning it to the world.
    if (b == a) b = nullptr;
    if (!a || (p.connectedBody && !b)) {
      removeJoint(j);
      continue;
    }
    // Up, forward, right: the column order of kAxes, which the limits below share.
    JointMotion motion[6] = {p.yMotion,        p.zMotion,        p.xMotion,
                             p.angularYMotion, p.angularZMotion, p.angularXMotion};
    float limits[4] = {p.linearLimit, p.angularYLimit, p.angularZLimit, p.angularXLimit};
    bool same = j.constraint && j.a == a && j.b == b && j.genA == a->generation &&
                j.genB == (b ? b->generation : 0) && j.enableCollision == p.enableCollision &&
                j.anchor == p.anchor && std::equal(motion, motion + 6, j.motion) &&
                std::equal(limits, limits + 4, j.limits);
    if (same) continue;
    // Taken before the removal, as it compares against the old constraint.
    bool collisionChanged = j.constraint && j.enableCollision != p.enableCollision;
    removeJoint(j);

    // The connected side's anchor is wherever the joint's point is when the connection is made.
    Vec3 posA = a->objectPosition();
    Quat rotA = a->objectRotation();
    Vec3 worldAnchor = posA + rotA * p.anchor;
    btTransform frameA(kAxes, toBt(p.anchor - a->port->centerOfMass()));
    if (b) {
      Vec3 posB = b->objectPosition();
      Quat rotB = b->objectRotation();
      Vec3 anchorB = rotB.inverse() * (worldAnchor - posB);
      // Both frames coincide in the world at this moment, so all joint angles start at zero. A
      // rebuild therefore takes the current pose as the new zero: a trailer standing at 30° yaw
      // has its limits measured from there.
      btMatrix3x3 basisB = btMatrix3x3(toBt(rotB.inverse() * rotA)) * kAxes;
      btTransform frameB(basisB, toBt(anchorB - b->port->centerOfMass()));
      j.constraint = std::make_unique<btGeneric6DofConstraint>(*a->body, *b->body, frameA, frameB, true);
    } else {
      j.constraint = std::make_unique<btGeneric6DofConstraint>(*a->body, frameA, true);
    }
    btVector3 linLo, linHi, angLo, angHi;
    for (int i = 0; i < 3; ++i) {
      // Bullet: lower > upper frees an axis; equal limits lock it.
      float lin = std::max(0.0f, limits[0]);
      linLo[i] = motion[i] == JointMotion::Locked ? 0 : (motion[i] == JointMotion::Limited ? -lin : 1);
      linHi[i] = motion[i] == JointMotion::Locked ? 0 : (motion[i] == JointMotion::Limited ? lin : -1);
      // The second axis stays short of its ±90° end: a limit of 120 there becomes 85, about 1.48
      // rad.
      float cap = i == 1 ? 85.0f : 180.0f;
      float ang = std::min(cap, std::max(0.0f, limits[1 + i])) * kDeg2Rad;
      JointMotion m = motion[3 + i];
      angLo[i] = m == JointMotion::Locked ? 0 : (m == JointMotion::Limited ? -ang : 1);
      angHi[i] = m == JointMotion::Locked ? 0 : (m == JointMotion::Limited ? ang : -1);
    }
    j.constraint->setLinearLowerLimit(linLo);
    j.constraint->setLinearUpperLimit(linHi);
    j.constraint->setAngularLowerLimit(angLo);
    j.constraint->setAngularUpperLimit(angHi);
    // Bullet's flag disables collisions between the linked bodies, hence the negation.
    world.addConstraint(j.constraint.get(), !p.enableCollision);
    if (collisionChanged) {
      // Pairs made under the old rule would linger.
      for (BodyRec* r : {a, b})
        if (r && r->body->getBroadphaseHandle())
          broadphase.getOverlappingPairCache()->cleanProxyFromPairs(r->body->getBroadphaseHandle(),
                                                                    &dispatcher);
    }
    // Remember every input the comparison above reads; one left out would force a rebuild on each
    // call.
    j.a = a;
    j.b = b;
    j.genA = a->generation;
    j.genB = b ? b->generation : 0;
    j.enableCollision = p.enableCollision;
    j.anchor = p.anchor;
    std::copy(motion, motion + 6, j.motion);
    std::copy(limits, limits + 4, j.limits);
    // A sleeping body would not respond to the new constraint.
    a->body->activate(true);
    if (b) b->body->activate(true);
  }
}

}  // namespace bus::engine
