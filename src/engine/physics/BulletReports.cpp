// After the step: results back to the ports, then the zone and hit reports.
#include "engine/physics/BulletWorld.h"

namespace bus::engine {

using namespace bullet;

void BulletPhysics::World::writeBack() {
  for (BodyRec* b : order) {
    RigidBody& p = *b->port;
    if (p.isKinematic()) continue;
    const btTransform& t = b->body->getWorldTransform();
    Quat rot = fromBt(t.getRotation()).normalized();
    Transform& tr = p.transform();
    tr.setPosition(fromBt(t.getOrigin()) - rot * p.centerOfMass());
    tr.setRotation(rot);
  }
  // Once every body is placed (moving a parent body moves its child bodies' objects), the poses
  // written here are no move of the game's. A kinematic body keeps its mark: carried by a moving
  // parent, it follows at the next step.
  for (BodyRec* b : order) {
    RigidBody& p = *b->port;
    if (p.isKinematic()) {
      p.setStepVelocities({}, {});
      continue;
    }
    p.transform().takePoseChange();
    p.setStepVelocities(fromBt(b->body->getLinearVelocity()), fromBt(b->body->getAngularVelocity()));
  }
  for (BodyRec* b : order) {
    if (!b->vehicle) continue;
    for (WheelRec* w : b->wheels) {
      const WheelState& s = b->vehicle->wheels[w->index.value_or(0)];
      WheelCollider& p = *w->port;
      Vec3 pos;
      Quat rot;
      b->vehicle->worldPose(s, pos, rot);
      p.setWorldPose(pos, rot);
      p.rpm = s.spinRate * 60.0f / (2 * kPi);
      p.isGrounded = s.grounded;
      if (!s.grounded) {
        p.groundHit = WheelHit{};
        continue;
      }
      WheelHit hit;
      // The ray reports the compound, not which child: a body's ground is its first collider.
      if (ColliderRec* c = colliderOf(s.ground, 0)) hit.collider = c->port;
      hit.point = s.point;
      hit.normal = s.normal;
      hit.forwardDir = s.forwardDir;
      hit.sidewaysDir = s.sidewaysDir;
      hit.force = s.suspensionForce;
      hit.forwardSlip = s.forwardSlip;
      hit.sidewaysSlip = s.sidewaysSlip;
      p.groundHit = hit;
    }
  }
}

ColliderRec* BulletPhysics::World::colliderOf(const btCollisionObject* o, int child) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyObject) {
    auto* b = static_cast<BodyRec*>(o->getUserPointer());
    if (b->children.empty()) return nullptr;
    if (child < 0 || static_cast<std::size_t>(child) >= b->children.size()) child = 0;
    return b->children[static_cast<std::size_t>(child)];
  }
  return nullptr;
}

void BulletPhysics::World::collectTouches(Pairs& zonesNow, Pairs& hitsNow, std::vector<FirstHit>& firstHits) {
  int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btManifoldPoint* touch = nullptr;
    for (int k = 0; k < m->getNumContacts() && !touch; ++k)
      if (m->getContactPoint(k).getDistance() <= 0.0f) touch = &m->getContactPoint(k);
    if (!touch) continue;
    ColliderRec* c0 = colliderOf(m->getBody0(), touch->m_index0);
    ColliderRec* c1 = colliderOf(m->getBody1(), touch->m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    if (c0->owner && c0->owner == c1->owner) continue;  // a body's own zones never see it
    Pair key = c0->seq < c1->seq ? Pair{c0, c1} : Pair{c1, c0};
    if (c0->trigger || c1->trigger) {
      zonesNow.insert(key);
    } else if (hitsNow.insert(key).second && !hitPairs.count(key)) {
      // Bullet's normal lies on body 1 and points at body 0.
      btVector3 n = c0 == key.first ? touch->m_normalWorldOnB : -touch->m_normalWorldOnB;
      firstHits.push_back({key, touch->getPositionWorldOnB(), n});
    }
  }
  // Hits go out in the order of the pairs, as zone reports do, not in Bullet's order of contacts.
  std::sort(firstHits.begin(), firstHits.end(),
            [](const FirstHit& x, const FirstHit& y) { return PairOrder{}(x.pair, y.pair); });
}

std::vector<BulletPhysics::World::ZoneEvent> BulletPhysics::World::zoneChanges(const Pairs& zonesNow) const {
  std::vector<ZoneEvent> events;
  for (const Pair& p : zonesNow) {
    if (!zonePairs.count(p)) events.push_back({ZoneEvent::Kind::Enter, p.first->port, p.second->port});
    events.push_back({ZoneEvent::Kind::Stay, p.first->port, p.second->port});
  }
  for (const Pair& p : zonePairs)
    if (!zonesNow.count(p)) {
      // A collider that went inactive leaves without a report; nothing stale remains either way.
      bool live = p.first->port && p.second->port && p.first->port->isActiveAndEnabled() &&
                  p.second->port->isActiveAndEnabled();
      if (live) events.push_back({ZoneEvent::Kind::Exit, p.first->port, p.second->port});
    }
  return events;
}

std::vector<BulletPhysics::World::HitEvent> BulletPhysics::World::hitEventsOf(
    const std::vector<FirstHit>& firstHits) const {
  std::vector<HitEvent> events;
  for (const FirstHit& h : firstHits) {
    for (int side = 0; side < 2; ++side) {
      ColliderRec* self = side == 0 ? h.pair.first : h.pair.second;
      ColliderRec* other = side == 0 ? h.pair.second : h.pair.first;
      btVector3 vSelf = self->owner ? self->owner->preVelocityAt(h.point) : btVector3(0, 0, 0);
      btVector3 vOther = other->owner ? other->owner->preVelocityAt(h.point) : btVector3(0, 0, 0);
      Collision c;
      c.collider = other->port;
      if (other->owner) c.rigidbody = other->owner->port;
      c.gameObject = other->owner ? &other->owner->port->gameObject() : &other->port->gameObject();
      c.relativeVelocity = fromBt(vOther - vSelf);
      c.point = fromBt(h.point);
      // The normal points from the other side to this one.
      c.normal = fromBt(side == 0 ? h.normalOnSecond : -h.normalOnSecond);
      events.push_back({self->port, c});
    }
  }
  return events;
}

namespace {

/// The components on a collider's object, and on its body's object, that take its reports.
std::vector<Ref<SceneComponent>> receiversOfCollider(Collider& c) {
  auto out = receiversOf(c.gameObject());
  if (RigidBody* body = c.attachedRigidbody(); body && &body->gameObject() != &c.gameObject())
    out = receiversOf(body->gameObject(), std::move(out));
  return out;
}

}  // namespace

void BulletPhysics::World::report() {
  Pairs zonesNow, hitsNow;
  std::vector<FirstHit> firstHits;
  collectTouches(zonesNow, hitsNow, firstHits);
  // Events hold Refs: game code may destroy anything while they are delivered.
  std::vector<ZoneEvent> zoneEvents = zoneChanges(zonesNow);
  zonePairs = std::move(zonesNow);
  hitPairs = std::move(hitsNow);
  std::vector<HitEvent> hitEvents = hitEventsOf(firstHits);

  using Kind = ZoneEvent::Kind;
  for (const ZoneEvent& e : zoneEvents)
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? e.a.get() : e.b.get();
      Collider* other = side == 0 ? e.b.get() : e.a.get();
      if (!self || !other) continue;
      for (const Ref<SceneComponent>& r : receiversOfCollider(*self)) {
        SceneComponent* c = r.get();
        Collider* o = side == 0 ? e.b.get() : e.a.get();
        if (!c || !o || !c->isActiveAndEnabled()) continue;
        if (e.kind == Kind::Enter)
          c->onZoneEnter(*o);
        else if (e.kind == Kind::Stay)
          c->onZoneStay(*o);
        else
          c->onZoneExit(*o);
      }
    }
  for (const HitEvent& e : hitEvents) {
    Collider* self = e.self.get();
    if (!self) continue;
    for (const Ref<SceneComponent>& r : receiversOfCollider(*self))
      if (SceneComponent* c = r.get(); c && c->isActiveAndEnabled()) c->onHit(e.hit);
  }
}

}  // namespace bus::engine
