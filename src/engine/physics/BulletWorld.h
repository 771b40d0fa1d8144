#pragma once
// Inside the Bullet backend: the records it keeps of the scene's physics ports and the world that
// holds them. BulletPhysics.cpp manages the records and runs the step; BulletBodies.cpp syncs bodies
// and colliders into Bullet before it, BulletWheelsAndJoints.cpp the wheels and joints,
// BulletReports.cpp writes the results back and sends the zone and hit reports after it, and
// BulletQueries.cpp answers line tests. Only those files include this header.

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletPhysics.h"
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

namespace bullet {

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
inline bool moved(Vec3 a, Vec3 b, Quat qa, Quat qb) {
  return (a - b).sqrMagnitude() > 1e-8f || std::fabs(std::fabs(Quat::Dot(qa, qb)) - 1.0f) > 1e-7f;
}

inline Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

/// Every port a component may be.
inline bool isPort(SceneComponent& c) {
  return dynamic_cast<RigidBody*>(&c) || dynamic_cast<Collider*>(&c) || dynamic_cast<WheelCollider*>(&c) ||
         dynamic_cast<ConfigurableJoint*>(&c);
}

/// Components on `o` that take zone and hit reports.
inline std::vector<Ref<SceneComponent>> receiversOf(GameObject& o,
                                                    std::vector<Ref<SceneComponent>> out = {}) {
  for (const auto& c : o.components())
    if (c && c->isActiveAndEnabled()) out.emplace_back(c.get());
  return out;
}

/// The pose of `t` in the frame of its ancestor `root`, composed from local poses so that it does not
/// drift with the root's world pose.
inline void localPoseIn(const Transform& t, const Transform& root, Vec3& pos, Quat& rot) {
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

}  // namespace bullet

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
  /// Its place in the owner's vehicle, once it has one.
  std::optional<std::size_t> index;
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
  bool kinematic = false;  // as last given to Bullet
  bool settingsKnown = false;
  bool taken = false;  // the port was taken whole once: a record new to it takes every value
  Vec3 com{};
  bool written = false;  // the pose went into Bullet once
  int depth = 0;
  btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0}, preCom{0, 0, 0};
  btTransform prePose;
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
  /// Bumps whenever a collision object comes, goes or moves: line tests asked again before that
  /// have the same answers.
  std::uint64_t solidsVersion = 0;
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
  /// Queries see the world as the last step left it, and ports made since then: a full sync for
  /// every ray of every camera cost more than the rays.
  void prepareForQuery() {
    if (scene && (needScan || !pending.empty())) prepare();
  }
  void syncColliders();
  void syncBodies();
  void syncWheels();
  void syncJoints();
  void rebuildCompound(BodyRec& b);
  void applySettings(BodyRec& b, std::uint32_t writes);
  void applyKind(BodyRec& b);
  void applyWrites(BodyRec& b, std::uint32_t writes);
  void addBodyToWorld(BodyRec& b);
  std::unique_ptr<btCollisionShape> makeShape(const ColliderRec& c) const;
  void writeBack();
  void report();
  // The step's reports, in parts: the touching pairs, what changed of the zones, the first hits.
  struct FirstHit {
    Pair pair;
    btVector3 point, normalOnSecond;
  };
  struct ZoneEvent {
    enum class Kind { Enter, Stay, Exit } kind;
    Ref<Collider> a, b;
  };
  struct HitEvent {
    Ref<Collider> self;
    Collision hit;
  };
  void collectTouches(Pairs& zonesNow, Pairs& hitsNow, std::vector<FirstHit>& firstHits);
  std::vector<ZoneEvent> zoneChanges(const Pairs& zonesNow) const;
  std::vector<HitEvent> hitEventsOf(const std::vector<FirstHit>& firstHits) const;
  ColliderRec* colliderOf(const btCollisionObject* o, int child) const;
  BodyRec* bodyOf(const RigidBody* port) const {
    BodyRec* b = bodies.find(port);
    return b && b->active ? b : nullptr;
  }
};

}  // namespace bus::engine
