// Before the step: bodies and colliders into Bullet.
#include "engine/physics/BulletWorld.h"

namespace bus::engine {

using namespace bullet;

// The size is a full edge length and Bullet takes half extents, so a box of size (2, 1, 4) at
// scale (1, 2, 1) gives (1, 1, 2). The 1e-3 floors keep a flat or zero-sized collider from
// becoming a degenerate shape. The collider's centre is not part of the shape: syncColliders or
// rebuildCompound adds it when placing it.
std::unique_ptr<btCollisionShape> BulletPhysics::World::makeShape(const ColliderRec& c) const {
  Vec3 s = c.scale;
  const ColliderShape& d = c.shape;
  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 h = Vec3::Scale(absScale(d.size), s) * 0.5f;
      return std::make_unique<btBoxShape>(
          btVector3(std::max(h.x, 1e-3f), std::max(h.y, 1e-3f), std::max(h.z, 1e-3f)));
    }
    case ColliderShape::Kind::Sphere:
      // A sphere cannot be stretched, so the largest of the three scales sets its radius.
      return std::make_unique<btSphereShape>(
          std::max(1e-3f, std::fabs(d.radius) * std::max({s.x, s.y, s.z})));
    case ColliderShape::Kind::Capsule: {
      int axis = std::clamp(d.axis, 0, 2);
      float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
      // The radius follows the larger of the two scales across the axis, so the capsule stays
      // round.
      float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
      float r = std::max(1e-3f, std::fabs(d.radius) * across);
      // Our height includes both caps, while Bullet's is the distance between the cap centres:
      // height 2 and radius 0.5 at scale 1 give 1. A capsule shorter than its two caps becomes a
      // sphere.
      float h = std::max(0.0f, std::fabs(d.height) * along - 2 * r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
    case ColliderShape::Kind::Plane:
      return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
  }
  return nullptr;
}

// Fields are compared exactly, even those the kind does not use; a difference there costs one
// rebuild of the shape and nothing else.
static bool sameShape(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.height == b.height &&
         a.axis == b.axis;
}

// ---- before the step ----

void BulletPhysics::World::prepare() {
  // Counted before the scan and the queue are used up, since afterwards nothing would show that
  // ports had arrived.
  if ((needScan && scene) || !pending.empty()) ++solidsVersion;
  if (needScan && scene) {
    scan(*scene);
    needScan = false;
  }
  // The queue holds references, so a port destroyed before this point reads as null and is
  // skipped.
  for (auto& r : pending)
    if (SceneComponent* c = r.get()) add(*c);
  pending.clear();

  // Gone ports: joints first (they point at bodies), then wheels, colliders, bodies.
  for (auto it = joints.begin(); it != joints.end();)
    if (!it->second->port) {
      removeJoint(*it->second);
      it = joints.erase(it);
    } else
      ++it;
  for (auto it = wheels.begin(); it != wheels.end();)
    if (!it->second->port) {
      if (BodyRec* owner = it->second->owner) {
        // The owner keeps raw pointers to its wheel records, so this one must leave its list
        // before the record is freed below.
        owner->wheelsDirty = true;
        std::erase(owner->wheels, it->second.get());
      }
      it = wheels.erase(it);
    } else
      ++it;
  for (auto it = colliders.begin(); it != colliders.end();)
    if (!it->second->port) {
      removeCollider(*it->second);
      it = colliders.erase(it);
    } else
      ++it;
  for (auto it = bodies.begin(); it != bodies.end();) {
    BodyRec& b = *it->second;
    bool active = b.port && b.port->isActiveAndEnabled();
    // An inactive body loses its Bullet objects but keeps its record; when it is enabled again,
    // syncBodies finds no body and builds a new one.
    if (!active && b.body) removeBody(b);
    b.active = active;
    if (!b.port) {
      it = bodies.erase(it);
      continue;
    }
    ++it;
  }
  // The order matters: syncColliders marks the bodies whose compound is out of date and syncBodies
  // rebuilds them. Until then an old compound may still point at a replaced shape, so deadShapes
  // is emptied only after both.
  syncColliders();
  syncBodies();
  deadShapes.clear();
  syncWheels();
  syncJoints();
}

void BulletPhysics::World::syncColliders() {
  for (auto& [k, cp] : colliders) {
    ColliderRec& c = *cp;
    Collider& port = *c.port;
    bool active = port.isActiveAndEnabled();
    if (!active) {
      if (c.active) removeCollider(c);
      c.active = false;
      continue;
    }
    ColliderShape shape = port.shape();
    // A plane stays outside any body, because Bullet's plane shape works only on static objects.
    BodyRec* owner = shape.kind == ColliderShape::Kind::Plane ? nullptr : bodyOf(port.attachedRigidbody());
    Transform& t = port.transform();
    Vec3 pos = t.position();
    Quat rot = t.rotation();
    Vec3 localPos = pos, scale = absScale(t.lossyScale());
    Quat localRot = rot;
    if (owner) localPoseIn(t, owner->port->transform(), localPos, localRot);
    // A collider that was inactive counts as changed, so coming back always builds it anew. The
    // scale limit is on a squared length: differences up to 1e-5 are taken as rounding.
    bool shapeChanged = !c.btShape || !c.active || !sameShape(c.shape, shape) || !(c.center == port.center) ||
                        c.trigger != port.isTrigger || (c.scale - scale).sqrMagnitude() > 1e-10f;
    bool ownerChanged = c.owner != owner;
    bool poseChanged = moved(c.localPos, localPos, c.localRot, localRot);
    bool carriedZone = owner && port.isTrigger;  // follows its body every step
    if (!shapeChanged && !ownerChanged && !poseChanged && !carriedZone) continue;
    if (shapeChanged || ownerChanged || poseChanged) ++solidsVersion;

    bool solidChild = owner && !port.isTrigger;
    // Reads the record as the last sync left it, so it must come before the new owner and trigger
    // values are stored. A solid collider that moves from one body to another marks both: the
    // first to drop the shape, the second to take it.
    bool wasSolidChild = c.owner && !c.trigger && c.active;
    if (wasSolidChild && (shapeChanged || ownerChanged || poseChanged)) c.owner->shapeDirty = true;
    if (solidChild && (shapeChanged || ownerChanged || poseChanged)) owner->shapeDirty = true;
    if (shapeChanged || ownerChanged) {
      // With its pairs forgotten, a zone that still touches something after the change is reported
      // as entered again, and a solid as a new hit.
      dropPairsOf(&c);
      // Bullet's world holds a bare pointer to the object, so it is taken out before it is freed.
      // The shape is only set aside, as the owner's compound may still use it.
      if (c.inWorld) world.removeCollisionObject(c.object.get());
      c.inWorld = false;
      c.object.reset();
      if (c.btShape) deadShapes.push_back(std::move(c.btShape));
      c.shape = shape;
      c.center = port.center;
      c.trigger = port.isTrigger;
      c.scale = scale;
      c.btShape = makeShape(c);
    }
    c.owner = owner;
    c.active = true;
    c.localPos = localPos;
    c.localRot = localRot;

    // A solid collider on a body gets no object of its own; the body's compound carries its shape.
    if (!solidChild) {
      // A static solid, or a zone (static or carried by a body).
      bool create = !c.object;
      if (create) {
        if (c.trigger)
          c.object = std::make_unique<btGhostObject>();
        else
          c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.btShape.get());
        // colliderOf reads this mark and pointer to get from a Bullet contact back to the record,
        // so the record must outlive the object.
        c.object->setUserIndex(kColliderObject);
        c.object->setUserPointer(&c);
        int flags = c.object->getCollisionFlags();
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (!owner) flags |= btCollisionObject::CF_STATIC_OBJECT;
        c.object->setCollisionFlags(flags);
      }
      // Zones on a body follow it here each step; Bullet never moves them.
      const btTransform placed = toBt(pos + rot * Vec3::Scale(port.center, t.lossyScale()), rot);
      // A zone carried by a moving body reaches this on each sync, but only a real change of pose
      // counts as a new version.
      if (!(c.object->getWorldTransform() == placed)) ++solidsVersion;
      c.object->setWorldTransform(placed);
      if (create) {
        // Bullet pairs two objects only when each one's mask holds the other's group. Static
        // solids therefore meet no static solid or zone, static zones do not meet each other, and
        // a zone on a body still meets static zones.
        int group = c.trigger ? (owner ? kBodyZoneGroup : kStaticZoneGroup) : kStaticGroup;
        int mask = c.trigger ? (owner ? kAll ^ kStaticGroup : kAll ^ kStaticGroup ^ kStaticZoneGroup)
                             : kAll ^ kStaticGroup;
        world.addCollisionObject(c.object.get(), group, mask);
        c.inWorld = true;
      } else {
        // Moving an object does not move its box in the broadphase, and a line test may come
        // before the next step refreshes it.
        world.updateSingleAabb(c.object.get());
      }
    }
  }
}

// Makes the body's compound anew from its active solid colliders. This takes the body out of the
// world; applySettings and applyWrites, which syncBodies calls next, restore its mass and put it
// back.
void BulletPhysics::World::rebuildCompound(BodyRec& b) {
  ++solidsVersion;
  RigidBody& port = *b.port;
  b.children.clear();
  for (auto& [k, c] : colliders)
    if (c->owner == &b && c->active && !c->trigger && c->btShape) b.children.push_back(c.get());
  // Stable child order: Bullet's results then do not depend on the hash map.
  std::sort(b.children.begin(), b.children.end(), [](const ColliderRec* x, const ColliderRec* y) {
    int ix = x->key->gameObject().instanceId(), iy = y->key->gameObject().instanceId();
    return ix != iy ? ix < iy : x->seq < y->seq;
  });
  auto childCentre = [](const ColliderRec* c) {
    return c->localPos + c->localRot * Vec3::Scale(c->center, c->scale);
  };
  // Each shape's weight is the volume of its bounding box, so a sphere counts as the cube around
  // it. A 2×2×2 box at x = 0 and a 1×1×1 box at x = 9 weigh 8 and 1, which puts the centre at x =
  // 1. Without colliders the centre is the object's origin.
  if (port.automaticCenterOfMass()) {
    // The centre of the colliders' volume.
    Vec3 sum{};
    float volume = 0;
    for (const ColliderRec* c : b.children) {
      btVector3 lo, hi;
      c->btShape->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 ext = hi - lo;
      float v = std::max(1e-6f, static_cast<float>(ext.x() * ext.y() * ext.z()));
      sum += childCentre(c) * v;
      volume += v;
    }
    port.setComputedCenterOfMass(volume > 0 ? sum / volume : Vec3{});
  }
  Vec3 com = port.centerOfMass();
  auto compound = std::make_unique<btCompoundShape>();
  for (const ColliderRec* c : b.children)  // children sit in the centre-of-mass frame
    compound->addChildShape(toBt(childCentre(c) - com, c->localRot), c->btShape.get());

  bool hadBody = b.body != nullptr;
  // Taken out before its shape changes, since the collision group and mask chosen at re-entry
  // depend on whether it has colliders.
  if (b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
  if (!hadBody) {
    // The mass of 1 is a placeholder: settingsKnown is cleared below, so applySettings sets the
    // real mass and inertia.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
    b.written = false;
  } else {
    b.body->setCollisionShape(compound.get());
  }
  // The old compound is freed here, after the body has been given the new one.
  b.compound = std::move(compound);
  // The object stays where it is when the centre of mass moves.
  if (hadBody && !(b.com == com)) {
    Vec3 pos = b.objectPosition();
    Quat rot = b.objectRotation();
    b.body->setWorldTransform(toBt(pos + rot * com, rot));
  }
  b.com = com;
  b.settingsKnown = false;  // mass properties follow the new shape
  b.shapeDirty = false;
  ++b.generation;
}

void BulletPhysics::World::applySettings(BodyRec& b, std::uint32_t writes) {
  using W = RigidBody::Write;
  RigidBody& p = *b.port;
  btRigidBody& body = *b.body;
  // After a rebuild every setting is applied, whatever the game wrote.
  if (!b.settingsKnown) writes = W::kEverything;
  // A switch to or from kinematic, not a write of what it already is.
  bool changedKind = !b.settingsKnown || ((writes & W::kKinematic) && p.isKinematic() != b.kinematic);
  if ((writes & W::kMass) || changedKind) {
    // Bullet takes zero mass as immovable, which suits a kinematic body; the floor keeps a dynamic
    // one from turning immovable by a mass of 0.
    float mass = p.isKinematic() ? 0.0f : std::max(1e-4f, p.mass());
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
      // An empty compound has no extent to compute inertia from, so a mass of 10 simply gets 1
      // about each axis.
      if (b.children.empty())
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
      else
        b.compound->calculateLocalInertia(mass, inertia);
    }
    body.setMassProps(mass, inertia);
    // setMassProps changes only the local inertia; the world-space tensor the solver uses has to
    // be refreshed separately.
    body.updateInertiaTensor();
    body.setAngularFactor(p.freezeRotation() ? 0.0f : 1.0f);
    // A zero angular factor stops new spin but not the spin the body already has.
    if (p.freezeRotation()) body.setAngularVelocity({0, 0, 0});
  }
  if (changedKind) applyKind(b);
  if (writes & W::kGravity) {
    // Without the flag, Bullet would give the body the world's gravity each time it is added to
    // the world again.
    body.setFlags(p.useGravity() ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                 : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(p.useGravity() ? gravity : btVector3(0, 0, 0));
  }
  if (writes & W::kDrag) {
    // Our drag scales the velocity by (1 - drag × h) every substep h; Bullet's damping d scales it
    // by (1 - d)^h, so d = 1 - (1 - drag × h)^(1/h).
    float h = 1.0f / (50.0f * kSubsteps);
    // With h = 0.01, a drag of 1 keeps 0.99 a substep, so the damping is 1 - 0.99^100, about
    // 0.634. A drag of 100 or more keeps nothing and a negative one counts as 0.
    auto damping = [h](float drag) {
      float keep = std::clamp(1.0f - std::max(0.0f, drag) * h, 0.0f, 1.0f);
      return std::clamp(1.0f - std::pow(keep, 1.0f / h), 0.0f, 1.0f);
    };
    body.setDamping(damping(p.drag()), damping(p.angularDrag()));
  }
  b.settingsKnown = true;
}

void BulletPhysics::World::applyKind(BodyRec& b) {
  ++solidsVersion;
  RigidBody& p = *b.port;
  btRigidBody& body = *b.body;
  bool wasKinematic = b.kinematic;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (p.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  if (p.isKinematic()) {
    // Stops where it is, and is placed from its transform from now on.
    body.setLinearVelocity({0, 0, 0});
    body.setAngularVelocity({0, 0, 0});
    p.setStepVelocities({}, {});
    // Makes applyWrites, later in the same sync, place the body from its transform even if the
    // game did not move it.
    b.written = false;
  }
  // Group and mask are fixed when a body is added, so a change of kind needs it taken out;
  // addBodyToWorld then adds it with the new ones.
  if (b.inWorld && wasKinematic != p.isKinematic()) {
    world.removeRigidBody(&body);
    b.inWorld = false;
  }
  b.kinematic = p.isKinematic();
}

void BulletPhysics::World::addBodyToWorld(BodyRec& b) {
  if (b.inWorld || !b.body) return;
  bool kinematic = b.port->isKinematic();
  int group = kinematic ? kKinematicGroup : kDynamicGroup;
  int mask = kinematic ? kAll ^ kStaticGroup ^ kKinematicGroup : kAll;
  if (b.children.empty()) group = mask = 0;  // a body without colliders touches nothing
  world.addRigidBody(b.body.get(), group, mask);
  ++solidsVersion;
  b.body->setActivationState(kinematic || b.vehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  b.inWorld = true;
}

void BulletPhysics::World::applyWrites(BodyRec& b, std::uint32_t writes) {
  using W = RigidBody::Write;
  RigidBody& p = *b.port;
  // The game moved the object, or a parent of it: the body follows the transform.
  if (p.transform().takePoseChange() || !b.written) {
    Vec3 pos = b.objectPosition();
    Quat rot = b.objectRotation();
    // Bullet's origin is the centre of mass, not the object's: an unrotated object at the origin
    // with its centre at (0, 1, 0) has its body at (0, 1, 0).
    btTransform t = toBt(pos + rot * p.centerOfMass(), rot);
    b.body->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms;
    // setting both keeps a jump from reading as speed.
    b.body->setInterpolationWorldTransform(t);
    b.body->activate(true);
    b.written = true;
    ++solidsVersion;
  }
  // Added only after it is placed, so it never enters the broadphase at a stale position.
  addBodyToWorld(b);
  // Every velocity the game set, the one it already had too.
  if (p.isKinematic()) {
    // A kinematic body moves by its transform alone, so a velocity the game set is put back to
    // zero.
    if (writes & (W::kVelocity | W::kAngularVelocity)) p.setStepVelocities({}, {});
    return;
  }
  if (writes & W::kVelocity) {
    b.body->setLinearVelocity(toBt(p.velocity()));
    b.body->activate(true);
  }
  if ((writes & W::kAngularVelocity) && !p.freezeRotation()) {
    b.body->setAngularVelocity(toBt(p.angularVelocity()));
    b.body->activate(true);
  }
}

void BulletPhysics::World::syncBodies() {
  using W = RigidBody::Write;
  order.clear();
  for (auto& [k, bp] : bodies) {
    BodyRec& b = *bp;
    if (!b.active) continue;
    RigidBody& p = *b.port;
    std::uint32_t writes = p.takeWrites();
    if (!b.taken) writes = W::kEverything;
    b.taken = true;
    // Must come before applySettings, which takes the inertia from the compound.
    if (b.shapeDirty || !b.body || (writes & W::kCenterOfMass)) rebuildCompound(b);
    applySettings(b, writes);
    applyWrites(b, writes);

    b.depth = 0;
    for (Transform* t = p.transform().parent(); t; t = t->parent()) ++b.depth;
    order.push_back(&b);
  }
  // Parents come before children, because writeBack moves child objects along with a parent and
  // each child's own result must be written after that. Ties go by instance id and then by record
  // number, so the order does not depend on the hash map.
  std::sort(order.begin(), order.end(), [](const BodyRec* x, const BodyRec* y) {
    if (x->depth != y->depth) return x->depth < y->depth;
    int ix = x->key->gameObject().instanceId(), iy = y->key->gameObject().instanceId();
    return ix != iy ? ix < iy : x->seq < y->seq;
  });
}

}  // namespace bus::engine
