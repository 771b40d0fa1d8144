// The records of the ports, and the step.
#include "engine/physics/BulletWorld.h"

namespace bus::engine {

using namespace bullet;

void BulletPhysics::World::clear() {
  ++solidsVersion;
  // Constraints point at bodies, so they go first. The records are emptied only after all three
  // loops, since removeBody walks the joints and colliders and writes to the wheels, and both
  // removals add to deadShapes.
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

// Files the port under its address by its type; a component of any other type is ignored. The
// running number given to each record breaks ties wherever an order must not depend on addresses.
void BulletPhysics::World::add(SceneComponent& c) {
  const SceneComponent* key = &c;
  // A new port at the address of a destroyed one replaces its record.
  if (auto* p = dynamic_cast<RigidBody*>(&c)) {
    BodyRec* old = bodies.find(key);
    // The same port can arrive twice, from the scan and from the queue; the second time changes
    // nothing.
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
      // The body's wheel list must not keep a pointer to the record erased below.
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
  // Bullet holds a bare pointer to the constraint, so it leaves the world before it is freed. The
  // record itself stays.
  if (j.constraint) world.removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.a = j.b = nullptr;
}

// Undoes all that hangs on the body but keeps its record. Joints and the vehicle go first, as they
// refer to the Bullet body.
void BulletPhysics::World::removeBody(BodyRec& b) {
  for (auto& [k, j] : joints)
    if (j->a == &b || j->b == &b) removeJoint(*j);
  b.vehicle.reset();
  for (WheelRec* w : b.wheels) w->owner = nullptr;
  b.wheels.clear();
  if (b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
  ++solidsVersion;
  for (auto& [k, c] : colliders)
    if (c->owner == &b) {
      dropPairsOf(c.get());
      c->owner = nullptr;
      // A collider marked inactive with no shape is built anew by the next syncColliders, in the
      // same prepare when the body was merely disabled.
      c->active = false;  // re-placed as static or on another body at the next sync
      if (c->inWorld) world.removeCollisionObject(c->object.get());
      c->inWorld = false;
      c->object.reset();
      // The compound still points at this shape, so it is set aside rather than freed.
      if (c->btShape) deadShapes.push_back(std::move(c->btShape));
    }
  b.children.clear();
  // The body points at its compound, so it goes first.
  b.body.reset();
  b.compound.reset();
}

void BulletPhysics::World::removeCollider(ColliderRec& c) {
  ++solidsVersion;
  dropPairsOf(&c);
  if (c.inWorld) world.removeCollisionObject(c.object.get());
  c.inWorld = false;
  c.object.reset();
  // The owner's compound still contains the shape until the next syncBodies rebuilds it.
  if (c.owner) c.owner->shapeDirty = true;
  c.owner = nullptr;
  if (c.btShape) deadShapes.push_back(std::move(c.btShape));
}

// The pairs are keyed by raw record pointers, so none may remain once a record is erased. A pair
// dropped here gets no exit report.
void BulletPhysics::World::dropPairsOf(const ColliderRec* c) {
  for (auto* set : {&zonePairs, &hitPairs})
    for (auto it = set->begin(); it != set->end();)
      it = (it->first == c || it->second == c) ? set->erase(it) : std::next(it);
}

BulletPhysics::BulletPhysics() : world_(std::make_unique<World>()) {}
BulletPhysics::~BulletPhysics() = default;

void BulletPhysics::portCreated(SceneComponent& port) {
  if (!isPort(port)) return;
  if (!world_->scene) world_->scene = &port.scene();  // line tests may come before the first step
  // Only queued; the record is made by the next prepare.
  world_->pending.emplace_back(&port);
}

void BulletPhysics::sceneCleared() {
  world_->clear();
  // The scene is kept, so the next prepare finds its ports by a scan.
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
    // The solver changes these velocities on impact; hit reports need those from before the step
    // to tell how fast two things met.
    b->preLinear = b->body->getLinearVelocity();
    b->preAngular = b->body->getAngularVelocity();
    b->preCom = b->body->getCenterOfMassPosition();
    b->prePose = b->body->getWorldTransform();
  }
  // A step of zero seconds still syncs and reports, but moves nothing.
  if (seconds > 0) {
    float h = seconds / kSubsteps;
    // With 0 as the most substeps, Bullet advances by exactly h and keeps no leftover time: 0.02 s
    // becomes two steps of 0.01 s.
    for (int i = 0; i < kSubsteps; ++i) w.world.stepSimulation(h, 0, h);
  }
  // A body at rest to the last bit leaves the line tests' answers as they were.
  if (std::any_of(w.order.begin(), w.order.end(),
                  [](const BodyRec* b) { return !(b->body->getWorldTransform() == b->prePose); }))
    ++w.solidsVersion;
  // Poses go back before the reports, so game code called from report sees where things ended up.
  w.writeBack();
  w.report();
}

std::optional<std::uint64_t> BulletPhysics::solidsVersion() const { return world_->solidsVersion; }

int BulletPhysics::collisionObjectCount() const { return world_->world.getNumCollisionObjects(); }

}  // namespace bus::engine
