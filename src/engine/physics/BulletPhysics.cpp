#include "engine/physics/BulletPhysics.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Vehicle.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace bus::engine {

namespace {

// Collision groups: bodies collide with everything solid; zones see bodies and each other, but a
// zone standing still never reports static ground or another still zone.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kBodyZoneGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kStaticZoneGroup = 64;
constexpr int kAll = -1;

enum ObjectKind { kBodyObject = 1, kColliderObject = 2 };

/// A pose read back from a transform differs from the one written by more than float noise.
bool moved(Vec3 a, Vec3 b, Quat qa, Quat qb) {
  return (a - b).sqrMagnitude() > 1e-8f || std::fabs(std::fabs(Quat::Dot(qa, qb)) - 1.0f) > 1e-7f;
}

Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

/// Every port a component may be.
bool isPort(SceneComponent& c) {
  return dynamic_cast<RigidBody*>(&c) || dynamic_cast<Collider*>(&c) || dynamic_cast<WheelCollider*>(&c) ||
         dynamic_cast<ConfigurableJoint*>(&c);
}

/// Components on `o` that take zone and hit reports.
std::vector<Ref<SceneComponent>> receiversOf(GameObject& o, std::vector<Ref<SceneComponent>> out = {}) {
  for (const auto& c : o.components())
    if (c && c->isActiveAndEnabled()) out.emplace_back(c.get());
  return out;
}

/// The pose of `t` in the frame of its ancestor `root`, composed from local poses so that it does not
/// drift with the root's world pose.
void localPoseIn(const Transform& t, const Transform& root, Vec3& pos, Quat& rot) {
  pos = {};
  rot = Quat::identity();
  for (const Transform* x = &t; x && x != &root; x = x->parent()) {
    pos = x->localPosition() + x->localRotation() * Vec3::Scale(x->localScale(), pos);
    rot = x->localRotation() * rot;
  }
  pos = Vec3::Scale(root.localScale(), pos);
}

struct RayFirst : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
};

}  // namespace

struct BodyRec;

/// What every record of a port has: its place in creation order and the address it is found by.
struct PortRecord {
  std::uint64_t seq = 0;
  const SceneComponent* address = nullptr;  // compared, never followed: the port may be gone
};

struct ColliderRec : PortRecord {
  Ref<Collider> port;
  Collider* key = nullptr;
  BodyRec* owner = nullptr;  // the body it moves with; null when static
  bool active = false;
  // What the Bullet shape was built from.
  ColliderShape shape{};
  Vec3 center{}, scale{};
  bool trigger = false;
  Vec3 localPos{};  // relative to the owner's object, or world when static
  Quat localRot{};
  std::unique_ptr<btCollisionShape> btShape;
  std::unique_ptr<btCollisionObject> object;  // static solid or zone; null for a body's child shape
  bool inWorld = false;
};

struct WheelRec : PortRecord {
  Ref<WheelCollider> port;
  WheelCollider* key = nullptr;
  BodyRec* owner = nullptr;
  int index = -1;  // in the owner's vehicle
  int groundChild = -1;
};

struct BodyRec : PortRecord {
  Ref<RigidBody> port;
  RigidBody* key = nullptr;
  bool active = false;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRec*> children;  // compound child index → collider
  bool shapeDirty = true;
  bool inWorld = false;
  int generation = 0;  // bumps when the body's frame changes, so that joints rebuild
  // Settings last given to Bullet.
  float mass = -1, drag = -1, angularDrag = -1;
  bool kinematic = false, gravity = true, freeze = false, settingsKnown = false;
  Vec3 com{};
  Vec3 writtenPos{};
  Quat writtenRot{};
  bool written = false;
  int depth = 0;
  btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0}, preCom{0, 0, 0};
  Vec3 givenLinear{}, givenAngular{};  // the velocities last handed to the port
  std::unique_ptr<Vehicle> vehicle;
  std::vector<WheelRec*> wheels;
  bool wheelsDirty = false;

  Vec3 objectPosition() const { return port->transform().position(); }
  Quat objectRotation() const { return port->transform().rotation(); }
  btVector3 preVelocityAt(const btVector3& p) const { return preLinear + preAngular.cross(p - preCom); }
};

struct JointRec : PortRecord {
  Ref<ConfigurableJoint> port;
  ConfigurableJoint* key = nullptr;
  std::unique_ptr<btGeneric6DofConstraint> constraint;
  BodyRec* a = nullptr;
  BodyRec* b = nullptr;
  int genA = -1, genB = -1;
  bool enableCollision = false;
  Vec3 anchor{};
  JointMotion motion[6]{};
  float limits[4]{};  // linear, then the angular limits about up, forward and right
};

/// The records of one kind of port, walked in the order the ports were announced, so that bodies
/// enter the world and reports go out in the same order in every process; heap addresses only
/// find a port's record, they never order anything.
template <class Rec>
class Records {
 public:
  using Map = std::map<std::uint64_t, std::unique_ptr<Rec>>;
  typename Map::iterator begin() { return bySeq_.begin(); }
  typename Map::iterator end() { return bySeq_.end(); }
  bool empty() const { return bySeq_.empty(); }

  Rec* find(const SceneComponent* port) const {
    auto it = byPort_.find(port);
    return it == byPort_.end() ? nullptr : it->second;
  }
  /// A new record for `port`; one left at the same address by a destroyed port must be erased first.
  Rec& create(const SceneComponent* port, std::uint64_t seq) {
    auto rec = std::make_unique<Rec>();
    rec->seq = seq;
    rec->address = port;
    Rec& r = *rec;
    bySeq_.emplace(seq, std::move(rec));
    byPort_[port] = &r;
    return r;
  }
  typename Map::iterator erase(typename Map::iterator it) {
    if (auto p = byPort_.find(it->second->address); p != byPort_.end() && p->second == it->second.get())
      byPort_.erase(p);
    return bySeq_.erase(it);
  }
  void erase(Rec& r) { erase(bySeq_.find(r.seq)); }
  void clear() {
    byPort_.clear();
    bySeq_.clear();
  }

 private:
  Map bySeq_;
  std::unordered_map<const SceneComponent*, Rec*> byPort_;
};

/// Orders collider pairs by creation order, never by address.
struct PairOrder {
  bool operator()(const std::pair<ColliderRec*, ColliderRec*>& x,
                  const std::pair<ColliderRec*, ColliderRec*>& y) const {
    return std::pair(x.first->seq, x.second->seq) < std::pair(y.first->seq, y.second->seq);
  }
};

struct BulletPhysics::World {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btVector3 gravity{0, -9.81f, 0};

  Scene* scene = nullptr;
  bool needScan = true;
  std::vector<Ref<SceneComponent>> pending;
  Records<BodyRec> bodies;
  Records<ColliderRec> colliders;
  Records<WheelRec> wheels;
  Records<JointRec> joints;
  std::uint64_t nextSeq = 0;
  std::vector<std::unique_ptr<btCollisionShape>> deadShapes;  // kept until compounds no longer use them
  std::vector<BodyRec*> order;                                // bodies, parents before children

  using Pair = std::pair<ColliderRec*, ColliderRec*>;
  using Pairs = std::set<Pair, PairOrder>;
  Pairs zonePairs, hitPairs;

  World() {
    world.setGravity(gravity);
    world.setInternalTickCallback(&World::beforeSubstep, this, true);
  }
  /// Vehicles push before gravity and integration in each substep: a car at rest then reads a
  /// velocity of zero, and what the tyres hold is what moves.
  static void beforeSubstep(btDynamicsWorld* dynamics, btScalar dt) {
    auto* self = static_cast<World*>(dynamics->getWorldUserInfo());
    for (BodyRec* b : self->order)
      if (b->vehicle && b->inWorld) b->vehicle->updateAction(dynamics, dt);
  }
  ~World() { clear(); }

  // ---- records ----
  void clear();
  void add(SceneComponent& c);
  void scan(Scene& s);
  void removeBody(BodyRec& b);
  void removeCollider(ColliderRec& c);
  void removeJoint(JointRec& j);
  void dropPairsOf(const ColliderRec* c);
  void prepare();
  void syncColliders();
  void syncBodies();
  void syncWheels();
  void syncJoints();
  void rebuildCompound(BodyRec& b);
  void applySettings(BodyRec& b);
  void addBodyToWorld(BodyRec& b);
  std::unique_ptr<btCollisionShape> makeShape(const ColliderRec& c) const;
  void writeBack();
  void report();
  ColliderRec* colliderOf(const btCollisionObject* o, int child) const;
  BodyRec* bodyOf(const RigidBody* port) const {
    BodyRec* b = bodies.find(port);
    return b && b->active ? b : nullptr;
  }
};

// ---------------------------------------------------------------------------------------------

void BulletPhysics::World::clear() {
  for (auto& [k, j] : joints) removeJoint(*j);
  joints.clear();
  for (auto& [k, b] : bodies) removeBody(*b);
  for (auto& [k, c] : colliders) removeCollider(*c);
  colliders.clear();
  bodies.clear();
  wheels.clear();
  deadShapes.clear();
  order.clear();
  zonePairs.clear();
  hitPairs.clear();
  pending.clear();
}

void BulletPhysics::World::add(SceneComponent& c) {
  const SceneComponent* key = &c;
  // A new port at the address of a destroyed one replaces its record.
  if (auto* p = dynamic_cast<RigidBody*>(&c)) {
    BodyRec* old = bodies.find(key);
    if (old && old->port.get() == p) return;
    if (old) {
      removeBody(*old);
      bodies.erase(*old);
    }
    BodyRec& r = bodies.create(key, nextSeq++);
    r.port = p;
    r.key = p;
  } else if (auto* p = dynamic_cast<Collider*>(&c)) {
    ColliderRec* old = colliders.find(key);
    if (old && old->port.get() == p) return;
    if (old) {
      removeCollider(*old);
      colliders.erase(*old);
    }
    ColliderRec& r = colliders.create(key, nextSeq++);
    r.port = p;
    r.key = p;
  } else if (auto* p = dynamic_cast<WheelCollider*>(&c)) {
    WheelRec* old = wheels.find(key);
    if (old && old->port.get() == p) return;
    if (old) {
      if (BodyRec* owner = old->owner) {
        owner->wheelsDirty = true;
        std::erase(owner->wheels, old);
      }
      wheels.erase(*old);
    }
    WheelRec& r = wheels.create(key, nextSeq++);
    r.port = p;
    r.key = p;
  } else if (auto* p = dynamic_cast<ConfigurableJoint*>(&c)) {
    JointRec* old = joints.find(key);
    if (old && old->port.get() == p) return;
    if (old) {
      removeJoint(*old);
      joints.erase(*old);
    }
    JointRec& r = joints.create(key, nextSeq++);
    r.port = p;
    r.key = p;
  }
}

void BulletPhysics::World::scan(Scene& s) {
  for (GameObject* root : s.roots())
    for (SceneComponent* c : root->getComponentsInChildren<SceneComponent>(true))
      if (isPort(*c)) add(*c);
}

void BulletPhysics::World::removeJoint(JointRec& j) {
  if (j.constraint) world.removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.a = j.b = nullptr;
}

void BulletPhysics::World::removeBody(BodyRec& b) {
  for (auto& [k, j] : joints)
    if (j->a == &b || j->b == &b) removeJoint(*j);
  b.vehicle.reset();
  for (WheelRec* w : b.wheels) w->owner = nullptr;
  b.wheels.clear();
  if (b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
  for (auto& [k, c] : colliders)
    if (c->owner == &b) {
      dropPairsOf(c.get());
      c->owner = nullptr;
      c->active = false;  // re-placed as static or on another body at the next sync
      if (c->inWorld) world.removeCollisionObject(c->object.get());
      c->inWorld = false;
      c->object.reset();
      if (c->btShape) deadShapes.push_back(std::move(c->btShape));
    }
  b.children.clear();
  b.body.reset();
  b.compound.reset();
}

void BulletPhysics::World::removeCollider(ColliderRec& c) {
  dropPairsOf(&c);
  if (c.inWorld) world.removeCollisionObject(c.object.get());
  c.inWorld = false;
  c.object.reset();
  if (c.owner) c.owner->shapeDirty = true;
  c.owner = nullptr;
  if (c.btShape) deadShapes.push_back(std::move(c.btShape));
}

void BulletPhysics::World::dropPairsOf(const ColliderRec* c) {
  for (auto* set : {&zonePairs, &hitPairs})
    for (auto it = set->begin(); it != set->end();)
      it = (it->first == c || it->second == c) ? set->erase(it) : std::next(it);
}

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
      return std::make_unique<btSphereShape>(
          std::max(1e-3f, std::fabs(d.radius) * std::max({s.x, s.y, s.z})));
    case ColliderShape::Kind::Capsule: {
      int axis = std::clamp(d.axis, 0, 2);
      float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
      float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
      float r = std::max(1e-3f, std::fabs(d.radius) * across);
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

static bool sameShape(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.height == b.height &&
         a.axis == b.axis;
}

// ---- before the step ----

void BulletPhysics::World::prepare() {
  if (needScan && scene) {
    scan(*scene);
    needScan = false;
  }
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
    if (!active && b.body) removeBody(b);
    b.active = active;
    if (!b.port) {
      it = bodies.erase(it);
      continue;
    }
    ++it;
  }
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
    BodyRec* owner = shape.kind == ColliderShape::Kind::Plane ? nullptr : bodyOf(port.attachedRigidbody());
    Transform& t = port.transform();
    Vec3 pos = t.position();
    Quat rot = t.rotation();
    Vec3 localPos = pos, scale = absScale(t.lossyScale());
    Quat localRot = rot;
    if (owner) localPoseIn(t, owner->port->transform(), localPos, localRot);
    bool shapeChanged = !c.btShape || !c.active || !sameShape(c.shape, shape) || !(c.center == port.center) ||
                        c.trigger != port.isTrigger || (c.scale - scale).sqrMagnitude() > 1e-10f;
    bool ownerChanged = c.owner != owner;
    bool poseChanged = moved(c.localPos, localPos, c.localRot, localRot);
    bool carriedZone = owner && port.isTrigger;  // follows its body every step
    if (!shapeChanged && !ownerChanged && !poseChanged && !carriedZone) continue;

    bool solidChild = owner && !port.isTrigger;
    bool wasSolidChild = c.owner && !c.trigger && c.active;
    if (wasSolidChild && (shapeChanged || ownerChanged || poseChanged)) c.owner->shapeDirty = true;
    if (solidChild && (shapeChanged || ownerChanged || poseChanged)) owner->shapeDirty = true;
    if (shapeChanged || ownerChanged) {
      dropPairsOf(&c);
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

    if (!solidChild) {
      // A static solid, or a zone (static or carried by a body).
      bool create = !c.object;
      if (create) {
        if (c.trigger)
          c.object = std::make_unique<btGhostObject>();
        else
          c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.btShape.get());
        c.object->setUserIndex(kColliderObject);
        c.object->setUserPointer(&c);
        int flags = c.object->getCollisionFlags();
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (!owner) flags |= btCollisionObject::CF_STATIC_OBJECT;
        c.object->setCollisionFlags(flags);
      }
      // Zones on a body follow it here each step; Bullet never moves them.
      c.object->setWorldTransform(toBt(pos + rot * Vec3::Scale(port.center, t.lossyScale()), rot));
      if (create) {
        int group = c.trigger ? (owner ? kBodyZoneGroup : kStaticZoneGroup) : kStaticGroup;
        int mask = c.trigger ? (owner ? kAll ^ kStaticGroup : kAll ^ kStaticGroup ^ kStaticZoneGroup)
                             : kAll ^ kStaticGroup;
        world.addCollisionObject(c.object.get(), group, mask);
        c.inWorld = true;
      } else {
        world.updateSingleAabb(c.object.get());
      }
    }
  }
}

void BulletPhysics::World::rebuildCompound(BodyRec& b) {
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
  if (b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
  if (!hadBody) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
    b.written = false;
  } else {
    b.body->setCollisionShape(compound.get());
  }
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

void BulletPhysics::World::applySettings(BodyRec& b) {
  RigidBody& p = *b.port;
  btRigidBody& body = *b.body;
  bool wasKinematic = b.kinematic;
  bool changedKind = !b.settingsKnown || p.isKinematic != b.kinematic;
  if (!b.settingsKnown || p.mass != b.mass || changedKind || p.freezeRotation != b.freeze) {
    float mass = p.isKinematic ? 0.0f : std::max(1e-4f, p.mass);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
      if (b.children.empty())
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
      else
        b.compound->calculateLocalInertia(mass, inertia);
    }
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    body.setAngularFactor(p.freezeRotation ? 0.0f : 1.0f);
    if (p.freezeRotation) body.setAngularVelocity({0, 0, 0});
  }
  if (changedKind) {
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (p.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    if (p.isKinematic) {
      // Stops where it is.
      body.setLinearVelocity({0, 0, 0});
      body.setAngularVelocity({0, 0, 0});
      p.velocity = p.angularVelocity = b.givenLinear = b.givenAngular = Vec3{};
    }
    if (b.inWorld && (wasKinematic != p.isKinematic)) {
      world.removeRigidBody(&body);
      b.inWorld = false;
    }
  }
  if (!b.settingsKnown || p.useGravity != b.gravity) {
    body.setFlags(p.useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                               : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(p.useGravity ? gravity : btVector3(0, 0, 0));
  }
  if (!b.settingsKnown || p.drag != b.drag || p.angularDrag != b.angularDrag) {
    // Our drag scales the velocity by (1 - drag × h) every substep h; Bullet's damping d scales it
    // by (1 - d)^h, so d = 1 - (1 - drag × h)^(1/h).
    float h = 1.0f / (50.0f * kSubsteps);
    auto damping = [h](float drag) {
      float keep = std::clamp(1.0f - std::max(0.0f, drag) * h, 0.0f, 1.0f);
      return std::clamp(1.0f - std::pow(keep, 1.0f / h), 0.0f, 1.0f);
    };
    body.setDamping(damping(p.drag), damping(p.angularDrag));
  }
  b.mass = p.mass;
  b.kinematic = p.isKinematic;
  b.freeze = p.freezeRotation;
  b.gravity = p.useGravity;
  b.drag = p.drag;
  b.angularDrag = p.angularDrag;
  b.settingsKnown = true;
}

void BulletPhysics::World::addBodyToWorld(BodyRec& b) {
  if (b.inWorld || !b.body) return;
  bool kinematic = b.port->isKinematic;
  int group = kinematic ? kKinematicGroup : kDynamicGroup;
  int mask = kinematic ? kAll ^ kStaticGroup ^ kKinematicGroup : kAll;
  if (b.children.empty()) group = mask = 0;  // a body without colliders touches nothing
  world.addRigidBody(b.body.get(), group, mask);
  b.body->setActivationState(kinematic || b.vehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  b.inWorld = true;
}

void BulletPhysics::World::syncBodies() {
  order.clear();
  for (auto& [k, bp] : bodies) {
    BodyRec& b = *bp;
    if (!b.active) continue;
    RigidBody& p = *b.port;
    if (b.shapeDirty || !b.body || !(b.com == p.centerOfMass())) rebuildCompound(b);
    applySettings(b);

    // The game moved the object (or it is kinematic): the body follows the transform.
    Vec3 pos = b.objectPosition();
    Quat rot = b.objectRotation();
    if (!b.written || p.isKinematic || moved(pos, b.writtenPos, rot, b.writtenRot)) {
      btTransform t = toBt(pos + rot * p.centerOfMass(), rot);
      b.body->setWorldTransform(t);
      b.body->setInterpolationWorldTransform(t);
      b.body->activate(true);
    }
    addBodyToWorld(b);

    // A velocity that differs from the one handed out after the last step was set by the game.
    if (p.isKinematic) {
      p.velocity = p.angularVelocity = Vec3{};
    } else {
      if (!(p.velocity == b.givenLinear)) {
        b.body->setLinearVelocity(toBt(p.velocity));
        b.body->activate(true);
      }
      if (!(p.angularVelocity == b.givenAngular) && !p.freezeRotation) {
        b.body->setAngularVelocity(toBt(p.angularVelocity));
        b.body->activate(true);
      }
    }

    b.depth = 0;
    for (Transform* t = p.transform().parent(); t; t = t->parent()) ++b.depth;
    order.push_back(&b);
  }
  std::sort(order.begin(), order.end(), [](const BodyRec* x, const BodyRec* y) {
    if (x->depth != y->depth) return x->depth < y->depth;
    int ix = x->key->gameObject().instanceId(), iy = y->key->gameObject().instanceId();
    return ix != iy ? ix < iy : x->seq < y->seq;
  });
}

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
      b->body->setActivationState(b->port->isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
      continue;
    }
    if (!b->vehicle) {
      b->vehicle = std::make_unique<Vehicle>(*b->body);
      // Nothing wakes a resting body when the driver only changes torques.
      b->body->setActivationState(DISABLE_DEACTIVATION);
    }
    std::vector<WheelState> states(b->wheels.size());
    for (std::size_t i = 0; i < b->wheels.size(); ++i) {
      int old = b->wheels[i]->index;
      if (old >= 0 && static_cast<std::size_t>(old) < b->vehicle->wheels.size())
        states[i] = b->vehicle->wheels[old];
      b->wheels[i]->index = static_cast<int>(i);
    }
    b->vehicle->wheels = std::move(states);
  }
  for (BodyRec* b : order) {
    if (!b->vehicle) continue;
    Vec3 bodyPos = b->objectPosition();
    Quat bodyRot = b->objectRotation();
    for (WheelRec* w : b->wheels) {
      WheelCollider& p = *w->port;
      WheelState& s = b->vehicle->wheels[static_cast<std::size_t>(w->index)];
      Vec3 world = p.transform().transformPoint(p.center);
      s.hardPoint = bodyRot.inverse() * (world - bodyPos) - b->port->centerOfMass();
      s.radius = p.radius;
      s.suspensionDistance = p.suspensionDistance;
      s.spring = p.spring;
      s.damper = p.damper;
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

void BulletPhysics::World::syncJoints() {
  // The constraint's first axis is our up: Bullet's 6-DOF joint has its one ±90° angle on the second
  // axis, and a trailer's yaw must swing freely, so yaw goes on the first and pitch on the third.
  static const btMatrix3x3 kAxes(0, 0, 1, 1, 0, 0, 0, 1, 0);
  for (auto& [k, jp] : joints) {
    JointRec& j = *jp;
    ConfigurableJoint& p = *j.port;
    BodyRec* a = p.isActiveAndEnabled() ? bodyOf(p.gameObject().getComponent<RigidBody>()) : nullptr;
    BodyRec* b = bodyOf(p.connectedBody.get());
    if (b == a) b = nullptr;
    if (!a || (p.connectedBody && !b)) {
      removeJoint(j);
      continue;
    }
    JointMotion motion[6] = {p.yMotion,        p.zMotion,        p.xMotion,
                             p.angularYMotion, p.angularZMotion, p.angularXMotion};
    float limits[4] = {p.linearLimit, p.angularYLimit, p.angularZLimit, p.angularXLimit};
    bool same = j.constraint && j.a == a && j.b == b && j.genA == a->generation &&
                j.genB == (b ? b->generation : 0) && j.enableCollision == p.enableCollision &&
                j.anchor == p.anchor && std::equal(motion, motion + 6, j.motion) &&
                std::equal(limits, limits + 4, j.limits);
    if (same) continue;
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
    world.addConstraint(j.constraint.get(), !p.enableCollision);
    if (collisionChanged) {
      // Pairs made under the old rule would linger.
      for (BodyRec* r : {a, b})
        if (r && r->body->getBroadphaseHandle())
          broadphase.getOverlappingPairCache()->cleanProxyFromPairs(r->body->getBroadphaseHandle(),
                                                                    &dispatcher);
    }
    j.a = a;
    j.b = b;
    j.genA = a->generation;
    j.genB = b ? b->generation : 0;
    j.enableCollision = p.enableCollision;
    j.anchor = p.anchor;
    std::copy(motion, motion + 6, j.motion);
    std::copy(limits, limits + 4, j.limits);
    a->body->activate(true);
    if (b) b->body->activate(true);
  }
}

// ---- after the step ----

void BulletPhysics::World::writeBack() {
  for (BodyRec* b : order) {
    RigidBody& p = *b->port;
    if (p.isKinematic) continue;
    const btTransform& t = b->body->getWorldTransform();
    Quat rot = fromBt(t.getRotation()).normalized();
    Transform& tr = p.transform();
    tr.setPosition(fromBt(t.getOrigin()) - rot * p.centerOfMass());
    tr.setRotation(rot);
  }
  // Read back only once every body is placed: moving a parent body moves its child bodies' objects.
  for (BodyRec* b : order) {
    RigidBody& p = *b->port;
    b->writtenPos = b->objectPosition();
    b->writtenRot = b->objectRotation();
    b->written = true;
    if (p.isKinematic) {
      p.velocity = p.angularVelocity = Vec3{};
    } else {
      p.velocity = fromBt(b->body->getLinearVelocity());
      p.angularVelocity = fromBt(b->body->getAngularVelocity());
    }
    b->givenLinear = p.velocity;
    b->givenAngular = p.angularVelocity;
  }
  for (BodyRec* b : order) {
    if (!b->vehicle) continue;
    for (WheelRec* w : b->wheels) {
      const WheelState& s = b->vehicle->wheels[static_cast<std::size_t>(w->index)];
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

void BulletPhysics::World::report() {
  struct Hit {
    Pair pair;
    btVector3 point, normalOnSecond;
  };
  Pairs zonesNow, hitsNow;
  std::vector<Hit> firstHits;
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
            [](const Hit& x, const Hit& y) { return PairOrder{}(x.pair, y.pair); });

  // Events hold Refs: game code may destroy anything while they are delivered.
  enum class Kind { Enter, Stay, Exit };
  struct ZoneEvent {
    Kind kind;
    Ref<Collider> a, b;
  };
  std::vector<ZoneEvent> zoneEvents;
  for (const Pair& p : zonesNow) {
    if (!zonePairs.count(p)) zoneEvents.push_back({Kind::Enter, p.first->port, p.second->port});
    zoneEvents.push_back({Kind::Stay, p.first->port, p.second->port});
  }
  for (const Pair& p : zonePairs)
    if (!zonesNow.count(p)) {
      // A collider that went inactive leaves without a report; nothing stale remains either way.
      bool live = p.first->port && p.second->port && p.first->port->isActiveAndEnabled() &&
                  p.second->port->isActiveAndEnabled();
      if (live) zoneEvents.push_back({Kind::Exit, p.first->port, p.second->port});
    }
  zonePairs = std::move(zonesNow);
  hitPairs = std::move(hitsNow);

  struct HitEvent {
    Ref<Collider> self;
    Collision hit;
  };
  std::vector<HitEvent> hitEvents;
  for (const Hit& h : firstHits) {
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
      hitEvents.push_back({self->port, c});
    }
  }

  auto receivers = [](Collider& c) {
    auto out = receiversOf(c.gameObject());
    if (RigidBody* body = c.attachedRigidbody(); body && &body->gameObject() != &c.gameObject())
      out = receiversOf(body->gameObject(), std::move(out));
    return out;
  };
  for (const ZoneEvent& e : zoneEvents)
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? e.a.get() : e.b.get();
      Collider* other = side == 0 ? e.b.get() : e.a.get();
      if (!self || !other) continue;
      for (const Ref<SceneComponent>& r : receivers(*self)) {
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
    for (const Ref<SceneComponent>& r : receivers(*self))
      if (SceneComponent* c = r.get(); c && c->isActiveAndEnabled()) c->onHit(e.hit);
  }
}

// ---------------------------------------------------------------------------------------------

BulletPhysics::BulletPhysics() : world_(std::make_unique<World>()) {}
BulletPhysics::~BulletPhysics() = default;

void BulletPhysics::portCreated(SceneComponent& port) {
  if (!isPort(port)) return;
  if (!world_->scene) world_->scene = &port.scene();  // line tests may come before the first step
  world_->pending.emplace_back(&port);
}

void BulletPhysics::sceneCleared() {
  world_->clear();
  world_->needScan = true;
}

void BulletPhysics::step(Scene& scene, float seconds) {
  World& w = *world_;
  if (w.scene != &scene) {
    w.clear();
    w.scene = &scene;
    w.needScan = true;
  }
  w.prepare();
  for (BodyRec* b : w.order) {
    b->preLinear = b->body->getLinearVelocity();
    b->preAngular = b->body->getAngularVelocity();
    b->preCom = b->body->getCenterOfMassPosition();
  }
  if (seconds > 0) {
    float h = seconds / kSubsteps;
    for (int i = 0; i < kSubsteps; ++i) w.world.stepSimulation(h, 0, h);
  }
  w.writeBack();
  w.report();
}

bool BulletPhysics::lineTest(Vec3 from, Vec3 to) {
  World& w = *world_;
  // Colliders made since the last step count too.
  if (w.scene) w.prepare();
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
  if (w.scene) w.prepare();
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

std::optional<float> BulletPhysics::firstSolid(Vec3 from, Vec3 to) {
  World& w = *world_;
  if (w.scene) w.prepare();
  btVector3 a = toBt(from), b = toBt(to);
  if ((b - a).length2() < 1e-12f) return std::nullopt;
  btCollisionWorld::AllHitsRayResultCallback ray(a, b);
  w.world.rayTest(a, b, ray);
  PointHolders holders;
  bool probed = false;
  std::optional<float> first;
  for (int i = 0; i < ray.m_collisionObjects.size(); ++i) {
    const btCollisionObject* o = ray.m_collisionObjects[i];
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) continue;  // zones
    if (!probed) {
      collectHolders(w.world, a, holders);
      probed = true;
    }
    if (std::find(holders.found.begin(), holders.found.end(), o) != holders.found.end()) continue;
    float f = ray.m_hitFractions[i];
    if (!first || f < *first) first = f;
  }
  return first;
}

int BulletPhysics::collisionObjectCount() const { return world_->world.getNumCollisionObjects(); }

}  // namespace bus::engine
