// Line tests against the world as it stands.
#include "engine/physics/BulletWorld.h"

namespace bus::engine {

using namespace bullet;

bool BulletPhysics::lineTest(Vec3 from, Vec3 to) {
  World& w = *world_;
  w.prepareForQuery();
  btVector3 a = toBt(from), b = toBt(to);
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
    m_collisionFilterGroup = kAll;
    m_collisionFilterMask = kAll;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() <= 0) {
      found.push_back(a->getCollisionObject());
      found.push_back(b->getCollisionObject());
    }
    return 0;
  }
};

void collectHolders(btCollisionWorld& world, const btVector3& p, PointHolders& out) {
  btSphereShape probeShape(0.001f);
  btCollisionObject probe;
  probe.setCollisionShape(&probeShape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
  world.contactTest(&probe, out);
}

}  // namespace

bool BulletPhysics::lineBlocked(Vec3 from, Vec3 to) {
  World& w = *world_;
  w.prepareForQuery();
  btVector3 a = toBt(from), b = toBt(to);
  if ((b - a).length2() < 1e-12f) return false;
  btCollisionWorld::AllHitsRayResultCallback ray(a, b);
  w.world.rayTest(a, b, ray);
  PointHolders holders;
  bool probed = false;
  for (int i = 0; i < ray.m_collisionObjects.size(); ++i) {
    const btCollisionObject* o = ray.m_collisionObjects[i];
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) continue;  // zones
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

/// Every solid a ray crosses, but those whose box holds its start are only set aside: the solid
/// the camera looks out of (the bus round its look point, the ground) is far dearer to cut with
/// the ray than to probe at one point.
struct SolidsCrossed : btCollisionWorld::AllHitsRayResultCallback {
  btVector3 nearLo, nearHi;  // the probe's box
  btAlignedObjectArray<const btCollisionObject*> nearStart;
  SolidsCrossed(const btVector3& from, const btVector3& to, const btVector3& probeLo, const btVector3& probeHi)
      : AllHitsRayResultCallback(from, to), nearLo(probeLo), nearHi(probeHi) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!AllHitsRayResultCallback::needsCollision(proxy)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;  // zones
    if (!TestAabbAgainstAabb2(nearLo, nearHi, proxy->m_aabbMin, proxy->m_aabbMax)) return true;
    const_cast<SolidsCrossed*>(this)->nearStart.push_back(o);
    return false;
  }
};

}  // namespace

std::optional<float> BulletPhysics::firstSolid(Vec3 from, Vec3 to) {
  World& w = *world_;
  w.prepareForQuery();
  btVector3 a = toBt(from), b = toBt(to);
  if ((b - a).length2() < 1e-12f) return std::nullopt;
  btSphereShape probeShape(0.001f);
  btCollisionObject probe;
  probe.setCollisionShape(&probeShape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), a));
  btVector3 lo, hi;
  probeShape.getAabb(probe.getWorldTransform(), lo, hi);
  SolidsCrossed ray(a, b, lo, hi);
  w.world.rayTest(a, b, ray);
  // Only a solid near the start can hold it; one that does hides nothing.
  const btTransform rayFrom(btQuaternion::getIdentity(), a), rayTo(btQuaternion::getIdentity(), b);
  for (int i = 0; i < ray.nearStart.size(); ++i) {
    auto* o = const_cast<btCollisionObject*>(ray.nearStart[i]);
    PointHolders holders;
    w.world.contactPairTest(&probe, o, holders);
    if (std::find(holders.found.begin(), holders.found.end(), o) != holders.found.end()) continue;
    btCollisionWorld::rayTestSingle(rayFrom, rayTo, o, o->getCollisionShape(), o->getWorldTransform(), ray);
  }
  std::optional<float> first;
  for (int i = 0; i < ray.m_hitFractions.size(); ++i)
    if (!first || ray.m_hitFractions[i] < *first) first = ray.m_hitFractions[i];
  return first;
}

}  // namespace bus::engine
