#include "engine/physics/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/BulletMath.h"

namespace bus::engine {

namespace {

/// Tyre-road friction coefficient at grip multiplier 1.
constexpr float kTyreGrip = 1.0f;
/// Passes over the tyres per substep.
constexpr int kPasses = 4;
/// Below this rolling speed (m/s) slip is measured against it, so that a standing wheel reads
/// small slips instead of noise divided by nothing.
constexpr float kMinSlipSpeed = 1.0f;

/// Wheel rays see solid colliders of other bodies only: never the own chassis, never a zone.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestRayResultCallback(from, to), self_(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self_ || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* self_;
};

btVector3 groundVelocity(const btCollisionObject* ground, const btVector3& point) {
  if (const btRigidBody* b = btRigidBody::upcast(ground))
    return b->getVelocityInLocalPoint(point - b->getCenterOfMassPosition());
  return {0, 0, 0};
}

}  // namespace

void Vehicle::castWheel(btCollisionWorld& world, WheelState& w, const btTransform& frame, btScalar dt) {
  btVector3 up = frame.getBasis().getColumn(1);
  btVector3 from = frame * toBt(w.hardPoint);
  float travel = std::max(0.0f, w.suspensionDistance);
  btVector3 to = from - up * (travel + w.radius);
  WheelRay ray(from, to, chassis_);
  world.rayTest(from, to, ray);

  w.grounded = ray.hasHit();
  if (!w.grounded) {
    w.ground = nullptr;
    w.extension = travel;
    w.suspensionForce = 0;
    w.forwardSlip = w.sidewaysSlip = 0;
    return;
  }
  w.ground = ray.m_collisionObject;
  btVector3 normal = ray.m_hitNormalWorld.normalized();
  float distance = ray.m_closestHitFraction * (travel + w.radius);
  w.extension = std::clamp(distance - w.radius, 0.0f, travel);
  w.point = fromBt(ray.m_hitPointWorld);
  w.normal = fromBt(normal);

  // The spring holds the unloaded wheel at its target position and only pushes; the damper resists
  // the rate of compression of the contact against the ground.
  btVector3 relPos = ray.m_hitPointWorld - chassis_->getCenterOfMassPosition();
  btVector3 v = chassis_->getVelocityInLocalPoint(relPos) - groundVelocity(w.ground, ray.m_hitPointWorld);
  float cosUp = std::max(0.1f, static_cast<float>(normal.dot(up)));
  float compressionRate = -static_cast<float>(normal.dot(v)) / cosUp;
  float force = w.spring * ((1.0f - w.targetPosition) * travel - w.extension) + w.damper * compressionRate;
  w.suspensionForce = std::max(0.0f, force);
  if (!chassis_->isStaticOrKinematicObject() && w.suspensionForce > 0)
    chassis_->applyImpulse(normal * (w.suspensionForce * dt), relPos);
}

void Vehicle::updateAction(btCollisionWorld* world, btScalar dt) {
  if (!world || dt <= 0) return;
  const btTransform& frame = chassis_->getCenterOfMassTransform();
  const btMatrix3x3& basis = frame.getBasis();
  btVector3 up = basis.getColumn(1);
  for (WheelState& w : wheels) castWheel(*world, w, frame, dt);
  bool dynamic = !chassis_->isStaticOrKinematicObject();
  btVector3 gravity = chassis_->getGravity();

  // The tyre of each wheel on the ground, solved together.
  std::vector<Tyre> tyres;
  tyres.reserve(wheels.size());
  for (WheelState& w : wheels) rollWheel(w, basis, up, dynamic, dt, tyres);
  if (tyres.empty()) return;
  solveTyres(tyres, gravity, dt);
}

void Vehicle::rollWheel(WheelState& w, const btMatrix3x3& basis, const btVector3& up, bool dynamic,
                        btScalar dt, std::vector<Tyre>& tyres) {
  float radius = std::max(0.01f, w.radius);
  btVector3 heading = basis * toBt(Quat::Euler(0, w.steerAngle, 0) * Vec3::forward());
  if (!w.grounded) {
    // A wheel in the air keeps turning, slowing a little; a brake stops it.
    w.spinRate = w.brakeTorque > 0 ? 0.0f : w.spinRate * 0.99f;
    w.spinDegrees = std::fmod(w.spinDegrees + w.spinRate * dt * kRad2Deg, 360.0f);
    return;
  }
  btVector3 normal = toBt(w.normal);
  btVector3 fwd = heading - normal * heading.dot(normal);
  if (fwd.length2() < 1e-8f) fwd = basis.getColumn(2);
  fwd.normalize();
  btVector3 side = normal.cross(fwd);  // to the right, as up × forward is in our axes
  w.forwardDir = fromBt(fwd);
  w.sidewaysDir = fromBt(side);

  btVector3 contact = toBt(w.point);
  btVector3 relPos = contact - chassis_->getCenterOfMassPosition();
  btVector3 v = chassis_->getVelocityInLocalPoint(relPos) - groundVelocity(w.ground, contact);
  float vF = v.dot(fwd), vS = v.dot(side);
  w.spinRate = vF / radius;
  w.spinDegrees = std::fmod(w.spinDegrees + w.spinRate * dt * kRad2Deg, 360.0f);
  w.sidewaysSlip = vS / std::max(std::fabs(vF), kMinSlipSpeed);
  w.forwardSlip = 0;
  if (!dynamic) return;

  Tyre t{&w, contact, relPos + up * w.forceHeight, fwd, side, 0, 0, 0, 0, 0, 0};
  t.jacF = 1.0f / chassis_->computeImpulseDenominator(contact, fwd);
  t.jacS = 1.0f / chassis_->computeImpulseDenominator(contact, side);
  // The motor's torque over the radius is a force; a brake's torque over the radius is the most
  // force it has, spent on stopping the wheel's motion, gravity's pull and the motor alike, so motor
  // and brake act together.
  t.drive = w.motorTorque / radius * dt;
  t.cap = w.brakeTorque / radius * dt;
  // Grip: the tyre holds up to friction × load along and across, on an ellipse.
  float grip = kTyreGrip * w.suspensionForce * dt;
  t.limF = grip * std::max(0.0f, w.forwardFriction);
  t.limS = grip * std::max(0.0f, w.sidewaysFriction);
  tyres.push_back(t);
}

void Vehicle::solveTyres(std::vector<Tyre>& tyres, const btVector3& gravity, btScalar dt) {
  // Sequential impulses with accumulated limits: each pass corrects what the others left, so the
  // result does not depend on the wheel order. The targets leave room for the gravity of the next
  // substep, so that a braked vehicle holds on a slope and one across a slope does not slide.
  for (Tyre& t : tyres) chassis_->applyImpulse(t.fwd * t.drive, t.at);
  for (int pass = 0; pass < kPasses; ++pass)
    for (Tyre& t : tyres) {
      btVector3 v = chassis_->getVelocityInLocalPoint(t.contact - chassis_->getCenterOfMassPosition()) -
                    groundVelocity(t.w->ground, t.contact);
      float sideways = t.sideways - (v.dot(t.side) + gravity.dot(t.side) * dt) * t.jacS;
      float brake = t.brake;
      if (t.cap > 0)
        brake = std::clamp(t.brake - (v.dot(t.fwd) + gravity.dot(t.fwd) * dt) * t.jacF, -t.cap, t.cap);
      // The ellipse bounds drive and brake together with the sideways grip.
      float along = t.drive + brake;
      float qF = t.limF > 0 ? along / t.limF : (along != 0 ? 1e6f : 0.0f);
      float qS = t.limS > 0 ? sideways / t.limS : (sideways != 0 ? 1e6f : 0.0f);
      float q = qF * qF + qS * qS;
      if (q > 1) {
        float scale = 1.0f / std::sqrt(q);
        sideways *= scale;
        brake = along * scale - t.drive;
      }
      if (pass == 0) t.w->forwardSlip = std::clamp(qF, -100.0f, 100.0f);
      chassis_->applyImpulse(t.fwd * (brake - t.brake) + t.side * (sideways - t.sideways), t.at);
      t.brake = brake;
      t.sideways = sideways;
    }
}

void Vehicle::worldPose(const WheelState& w, Vec3& position, Quat& rotation) const {
  const btTransform& frame = chassis_->getCenterOfMassTransform();
  btVector3 up = frame.getBasis().getColumn(1);
  position = fromBt(frame * toBt(w.hardPoint) - up * w.extension);
  rotation = fromBt(frame.getRotation()) * Quat::Euler(0, w.steerAngle, 0) *
             Quat::AngleAxis(w.spinDegrees, Vec3::right());
}

}  // namespace bus::engine
