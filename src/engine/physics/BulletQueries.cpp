// Line tests against the world as it stands.
#include "engine/physics/BulletWorld.h"

namespace bus::engine {

using namespace bullet;

bool BulletPhysics::lineTest(Vec3 from, Vec3 to) {
  World& w = *world_;
  w.prepareForQuery();
  btVector3 a = toBt(from), b = toBt(to);
  // The limit is on the squared length: a line shorter than 1e-6 has no usable direction and hits
  // nothing.
  if ((b - a).length2() < 1e-12f) return false;
  RayFirst ray(a, b);
  w.world.rayTest(a, b, ray);
  return ray.hasHit();
}

namespace {

/// The solid objects that hold a point, found by a tiny sphere there that sinks into them.
struct PointHolders : btCollisionWorld::ContactResultCallback {
  std::vector<const btCollisionObject*> found;
  PointHolders() {
    // Any group is let through, as the callers look up only objects their ray has hit.
    m_collisionFilterGroup = kAll;
    m_collisionFilterMask = kAll;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet also reports pairs that are merely close, with a positive distance.
    if (cp.getDistance() <= 0) {
      // Either side may be the probe, so both are kept; the probe matches no ray hit.
      found.push_back(a->getCollisionObject());
      found.push_back(b->getCollisionObject());
    }
    return 0;
  }
};

// Adds to what the list already holds, so calls for two points give the holders of either.
void collectHolders(btCollisionWorld& world, const btVector3& p, PointHolders& out) {
  btSphereShape probeShape(0.001f);
  btCollisionObject probe;
  probe.setCollisionShape(&probeShape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
  world.contactTest(&probe, out);
}

}  // namespace

// True when a solid that holds neither end lies across the line. From inside a car to inside a
// house, the car and the house do not block, but a wall between them does.
bool BulletPhysics::lineBlocked(Vec3 from, Vec3 to) {
  World& w = *world_;
  w.prepareForQuery();
  btVector3 a = toBt(from), b = toBt(to);
  if ((b - a).length2() < 1e-12f) return false;
  // All hits are needed, as the nearest may be a solid that holds an end.
  btCollisionWorld::AllHitsRayResultCallback ray(a, b);
  w.world.rayTest(a, b, ray);
  PointHolders holders;
  bool probed = false;
  for (int i = 0; i < ray.m_collisionObjects.size(); ++i) {
    const btCollisionObject* o = ray.m_collisionObjects[i];
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) continue;  // zones
    // The contact tests are put off until a solid is hit, so a clear line does without them.
    if (!probed) {
      collectHolders(w.world, a, holders);
      collectHolders(w.world, b, holders);
      probed = true;
    }
    if (std::find(holders.found.begin(), holders.found.end(), o) == holders.found.end()) return true;
  }
  return false;
}

namespace {

/// Every solid a ray crosses: zones are left out before Bullet cuts them with the ray.
struct SolidsCrossed : btCollisionWorld::AllHitsRayResultCallback {
  using AllHitsRayResultCallback::AllHitsRayResultCallback;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return AllHitsRayResultCallback::needsCollision(proxy) &&
           !(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getCollisionFlags() &
             btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
};

}  // namespace

// Gives the first hit as a fraction of the line: 0.4 for a solid met 4 units along a line of 10.
// Unlike in lineBlocked, only solids holding the start are left out; one that holds the far end
// counts.
std::optional<float> BulletPhysics::firstSolid(Vec3 from, Vec3 to) {
  World& w = *world_;
  w.prepareForQuery();
  btVector3 a = toBt(from), b = toBt(to);
  if ((b - a).length2() < 1e-12f) return std::nullopt;
  SolidsCrossed ray(a, b);
  w.world.rayTest(a, b, ray);
  PointHolders holders;
  bool probed = false;
  std::optional<float> first;
  for (int i = 0; i < ray.m_collisionObjects.size(); ++i) {
    const btCollisionObject* o = ray.m_collisionObjects[i];
    if (!probed) {
      collectHolders(w.world, a, holders);
      probed = true;
    }
    if (std::find(holders.found.begin(), holders.found.end(), o) != holders.found.end()) continue;
    float f = ray.m_hitFractions[i];
    // Hits come in no order of distance, so the smallest fraction is kept.
    if (!first || f < *first) first = f;
  }
  return first;
}

}  // namespace bus::engine
