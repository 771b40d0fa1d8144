/*
 * Owns a scene's objects and takes their components from creation to destruction. An active
 * component gets onCreate when registered, or at the end of an open creation batch, and is then
 * queued for the onBegin that dispatchBegin calls. Destroying ends lifetimes at once but only
 * leaves null slots and moves the memory to graveyards; flushDestroyed frees it and closes the
 * gaps, so it has to run outside the dispatch loops. copyOf clones a whole tree inside one batch,
 * so that each onCreate sees finished fields.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/physics/RigidBody.h"

namespace bus {

namespace {

// Filled from the originals and copies that copyTree records. It refers to that map instead of
// copying it, so the map must outlive it. Null, or a pointer outside the copied tree, comes back
// unchanged.
class MapRemap : public RefRemap {
 public:
  explicit MapRemap(const std::unordered_map<const void*, void*>& map) : map_(map) {}
  const void* map(const void* original) const override {
    auto it = map_.find(original);
    return it == map_.end() ? original : it->second;
  }

 private:
  const std::unordered_map<const void*, void*>& map_;
};

}  // namespace

Scene::Scene(Services& services, const Registry& registry) : services_(&services), registry_(&registry) {}

// The routine scheduler is declared after the objects, so it goes first: routines point into them.
Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, Transform* parent) {
  return makeObject(std::move(name), parent, false);
}

GameObject& Scene::createTemplate(std::string name, Transform* parent) {
  return makeObject(std::move(name), parent, true);
}

GameObject& Scene::makeObject(std::string name, Transform* parent, bool isTemplate) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name), nextId_++, isTemplate);
  GameObject& o = *owned;
  o.slot_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (!isTemplate) {
    o.indexed_ = true;
    addToIndex(byName_, o.name_, &o);
    addToIndex(byTag_, o.tag_, &o);
  }
  // A destroyed parent is ignored, as is a template parent for a scene object or the reverse; the
  // new object then becomes a root.
  if (parent && !parent->gameObject().destroyed() && parent->gameObject().isTemplate() == isTemplate) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
    o.transform_.moved();
  }
  o.refreshActive(o.transform_.parent_ ? o.transform_.parent_->gameObject().activeInHierarchy() : true);
  return o;
}

void Scene::addToIndex(Index& index, const std::string& key, GameObject* o) {
  auto it = index.find(key);
  if (it == index.end()) it = index.emplace(key, std::vector<GameObject*>{}).first;
  it->second.push_back(o);
}

void Scene::removeFromIndex(Index& index, const std::string& key, GameObject* o) {
  auto it = index.find(key);
  if (it == index.end()) return;
  std::erase(it->second, o);
  if (it->second.empty()) index.erase(it);
}

// o.name_ already holds the new name, so the old key has to be passed in. Templates and destroyed
// objects have indexed_ false and stay out.
void Scene::onRenamed(GameObject& o, const std::string& oldName) {
  if (!o.indexed_) return;
  removeFromIndex(byName_, oldName, &o);
  addToIndex(byName_, o.name_, &o);
}

void Scene::onRetagged(GameObject& o, const std::string& oldTag) {
  if (!o.indexed_) return;
  removeFromIndex(byTag_, oldTag, &o);
  addToIndex(byTag_, o.tag_, &o);
}

// Only active objects are returned, the earliest indexed first. For "Car/Wheel" the index gives
// the objects named Car, those with a parent are skipped, and "Wheel" is looked up below each
// remaining root until an active one turns up.
GameObject* Scene::find(std::string_view nameOrPath) const {
  auto slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  auto it = byName_.find(first);
  if (it == byName_.end()) return nullptr;
  for (GameObject* o : it->second) {
    if (slash == std::string_view::npos) {
      if (o->activeInHierarchy()) return o;
      continue;
    }
    if (o->transform().parent()) continue;  // a path starts at a root
    Transform* t = o->transform().find(nameOrPath.substr(slash + 1));
    if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return nullptr;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return out;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy()) out.push_back(o);
  return out;
}

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && !o->destroyed() && !o->isTemplate() && !o->transform().parent()) out.push_back(o.get());
  return out;
}

GameObject* Scene::findTemplate(std::string_view name) const {
  // Templates are kept out of byName_, so this scans the objects; the null slots are those
  // destroyed since the last flush.
  for (const auto& o : objects_)
    if (o && !o->destroyed() && o->isTemplate() && !o->transform().parent() && o->name() == name)
      return o.get();
  return nullptr;
}

// ---- components ----

void Scene::registerComponent(SceneComponent& c) {
  c.slot_ = components_.size();
  components_.push_back(&c);
  // Bit h of hooks_ puts the component on list h: a mask of 5, binary 101, joins lists 0 and 2.
  for (std::size_t h = 0; h < kHookCount; ++h)
    if (c.hooks_ & (1u << h)) hookLists_[h].push_back(&c);
  ++version_;
  if (c.object_->activeInHierarchy()) componentActivated(c);
}

void Scene::componentActivated(SceneComponent& c) {
  if (!c.created_) {
    // Inside a batch, onCreate waits for endCreation(). The search keeps a component that is
    // activated twice before then from being listed twice.
    if (creationDepth_ > 0) {
      if (std::find(pendingCreate_.begin(), pendingCreate_.end(), &c) == pendingCreate_.end())
        pendingCreate_.push_back(&c);
    } else {
      createComponent(c);
    }
    return;
  }
  if (c.enabled_ && !c.begun_) pendingBegin_.emplace_back(&c);
}

void Scene::componentDeactivated(SceneComponent& c) {
  if (!c.created_) return;
  if (c.enabled_) c.onDeactivate();
  // Only routines end here; delayed calls stay queued, and forget() drops them at destruction.
  routines_.stopAll(c);
}

void Scene::createComponent(SceneComponent& c) {
  // Set before onCreate, so that an activation caused by onCreate does not create the component
  // again. making_ holds the object meanwhile for copyOf's cycle check.
  c.created_ = true;
  making_.push_back(c.object_);
  c.onCreate();
  making_.pop_back();
  if (!c.destroyed() && c.enabled_ && !c.begun_ && c.object_->activeInHierarchy())
    pendingBegin_.emplace_back(&c);
}

void Scene::endCreation() {
  if (creationDepth_ == 0 || --creationDepth_ > 0) return;
  // Only the outermost end gets here. The list is moved out because an onCreate may open a batch
  // of its own and fill pendingCreate_ while this loop runs. A component still inactive is passed
  // over, and componentActivated creates it later.
  auto batch = std::move(pendingCreate_);
  pendingCreate_.clear();
  for (SceneComponent* c : batch)
    if (!c->destroyed() && !c->created_ && c->object_->activeInHierarchy()) createComponent(*c);
}

// ---- instantiate ----

GameObject& Scene::copyTree(const GameObject& src, Transform* parent,
                            std::unordered_map<const void*, void*>& map,
                            std::vector<std::pair<SceneComponent*, const SceneComponent*>>& pairs) {
  const std::vector<Transform*> children = src.transform_.children_;
  GameObject& o = makeObject(src.name_, parent, false);
  o.setTag(src.tag_);
  o.layer_ = src.layer_;
  o.setActive(src.activeSelf_);
  o.transform_.localPosition_ = src.transform_.localPosition_;
  o.transform_.localRotation_ = src.transform_.localRotation_;
  o.transform_.localScale_ = src.transform_.localScale_;
  o.transform_.moved();
  // Object, transform and, below, each component get their own entries, because a Ref can point at
  // any of them and is looked up by address.
  map[&src] = &o;
  map[&src.transform_] = &o.transform_;
  for (const auto& sc : src.components_) {
    if (sc->destroyed()) continue;
    if (!sc->class_) {
      services_->log().warning("instantiate: \"" + src.name_ +
                               "\" has a component of an unregistered class; not copied");
      continue;
    }
    // copyOf has a batch open, so onCreate does not run yet. The fields are copied later from
    // pairs, once the whole tree exists and references to objects further on can be mapped.
    SceneComponent& dc = o.addComponent(*sc->class_);
    dc.enabled_ = sc->enabled_;
    map[sc.get()] = &dc;
    pairs.emplace_back(&dc, sc.get());
  }
  // The children as they were: a copy placed inside its original must not copy itself again.
  for (const Transform* child : children)
    copyTree(child->gameObject(), &o.transform_, map, pairs);
  return o;
}

GameObject& Scene::instantiate(const GameObject& original, Transform* parent) {
  return copyOf(original, parent, nullptr);
}

GameObject& Scene::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  std::pair<Vec3, Quat> pose{position, rotation};
  return copyOf(original, parent, &pose);
}

namespace {
/// The rigid bodies in an object's tree, iteratively, and whether the tree holds one of `making`.
std::size_t bodiesIn(const GameObject& root, const std::vector<const GameObject*>& making, bool* holds) {
  std::size_t n = 0;
  std::vector<const Transform*> todo{&root.transform()};
  while (!todo.empty()) {
    const Transform* t = todo.back();
    todo.pop_back();
    n += t->gameObject().getComponents<RigidBody>().size();
    if (std::find(making.begin(), making.end(), &t->gameObject()) != making.end()) *holds = true;
    for (const Transform* child : t->children()) todo.push_back(child);
  }
  return n;
}
}  // namespace

GameObject& Scene::copyOf(const GameObject& original, Transform* parent, const std::pair<Vec3, Quat>* pose) {
  // Copies made at run time (a designer's body on a skid mark, say) must not pile up bodies past
  // what a scene file may hold.
  // A copy made while the copier (or an original being copied) is being created, of a tree that holds
  // it, would make the same copy again as it is created, without end.
  bool cycle = false;
  // Checked before original joins making_, or its first copy would count as a cycle. If a
  // component of template T copies T in onCreate, the first copy is made, its onCreate asks again
  // while T is on the stack, and that second copy is refused.
  std::size_t bodies = bodiesIn(original, making_, &cycle);
  // With a limit of 100, a scene of 98 bodies takes a tree with 2 but refuses one with 3. A tree
  // without bodies passes this test even in a full scene.
  bool refused = cycle || (bodies > 0 && ofType<RigidBody>().size() + bodies > kMostRigidBodies);
  making_.push_back(&original);
  beginCreation();
  std::unordered_map<const void*, void*> map;
  std::vector<std::pair<SceneComponent*, const SceneComponent*>> pairs;
  GameObject& copy = copyTree(original, parent, map, pairs);
  copy.setName(original.name_ + "(Clone)");
  if (refused) {
    // Made, so that the caller's reference holds for this frame, but never run.
    copy.setActive(false);
    // Being inactive, the copy's components are passed over by endCreation(); its memory lasts
    // until flushDestroyed.
    destroy(copy);
    if (cycle)
      services_->log().error("instantiate: \"" + original.name_ +
                             "\" holds the object that copies it, so each copy would copy itself again; refused");
    else if (!std::exchange(bodyLimitLogged_, true))
      services_->log().warning("instantiate: a copy of \"" + original.name_ +
                               "\" would bring the scene past " + std::to_string(kMostRigidBodies) +
                               " rigid bodies; refused");
  }
  if (pose) {
    copy.transform().setPosition(pose->first);
    copy.transform().setRotation(pose->second);
  }
  MapRemap remap(map);
  for (auto [dst, src] : pairs)
    for (const FieldInfo& f : src->class_->fields) f.copy(*dst, *src, remap);
  // onCreate runs now, with fields, references and pose in place; original stays on making_ until
  // that is over.
  endCreation();
  making_.pop_back();
  return copy;
}

// ---- destroy ----

void Scene::destroy(GameObject& object, float delaySeconds) {
  // Held as a Ref, so an entry whose target is destroyed sooner goes empty and is dropped.
  deferred_.push_back({Ref<GameObject>(object), {}, services_->time().time + delaySeconds});
}

void Scene::destroy(SceneComponent& component) {
  deferred_.push_back({{}, Ref<SceneComponent>(component), services_->time().time});
}

void Scene::destroyImmediate(GameObject& object) { destroyObjectNow(object); }
void Scene::destroyImmediate(SceneComponent& component) { destroyComponentNow(component); }

void Scene::destroyObjectNow(GameObject& o) {
  if (o.destroyed()) return;
  // Copied, because each child takes itself off this object's children_ as it is destroyed.
  auto children = o.transform_.children_;
  for (Transform* child : children) destroyObjectNow(child->gameObject());
  // Remembered because the flag is cleared before the callbacks: in onDeactivate the object
  // already reads as inactive.
  bool wasActive = o.activeInHierarchy_;
  o.activeInHierarchy_ = false;
  for (auto& c : o.components_) {
    if (c->destroyed()) continue;
    if (wasActive && c->created_ && c->enabled_) c->onDeactivate();
    routines_.forget(*c);
    c->lifetime_.end();
    if (!o.template_ && c->slot_ < components_.size() && components_[c->slot_] == c.get())
      components_[c->slot_] = nullptr;
  }
  if (o.indexed_) {
    removeFromIndex(byName_, o.name_, &o);
    removeFromIndex(byTag_, o.tag_, &o);
    o.indexed_ = false;
  }
  if (o.transform_.parent_) {
    o.transform_.parent_->detachChild(&o.transform_);
    o.transform_.parent_ = nullptr;
    o.transform_.moved();
  }
  o.lifetime_.end();
  // Leaves a null in objects_, so the other slots keep their numbers and pointers to this object
  // stay readable until flushDestroyed.
  graveyard_.push_back(std::move(objects_[o.slot_]));
  ++destroyedCount_;
  ++version_;
}

void Scene::destroyComponentNow(SceneComponent& c) {
  if (c.destroyed()) return;
  if (c.created_ && c.isActiveAndEnabled()) c.onDeactivate();
  routines_.forget(c);
  c.lifetime_.end();
  // Nulled, not erased: erasing would shift the slot_ of later components, which flushDestroyed
  // renumbers together.
  if (c.slot_ < components_.size() && components_[c.slot_] == &c) components_[c.slot_] = nullptr;
  ++version_;
  auto& list = c.object_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    componentGraveyard_.push_back(std::move(*it));
    list.erase(it);
  }
  ++destroyedCount_;
}

void Scene::flushDestroyed() {
  double now = services_->time().time;
  // Goes by index and reads the size anew, since an onDeactivate may call destroy() and grow
  // deferred_. What it adds without a delay is handled in this same pass.
  for (std::size_t i = 0; i < deferred_.size(); ++i) {
    if (deferred_[i].due > now) continue;
    if (GameObject* o = deferred_[i].object.get()) destroyObjectNow(*o);
    if (SceneComponent* c = deferred_[i].component.get()) destroyComponentNow(*c);
    deferred_[i].due = -1;  // done
  }
  std::erase_if(deferred_, [](const Deferred& d) { return d.due < 0 || (!d.object && !d.component); });
  if (destroyedCount_ == 0) return;
  destroyedCount_ = 0;
  std::erase(components_, nullptr);
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
  // Has to come before the graveyards are cleared: the hook lists still point at the destroyed
  // components and read them here.
  for (auto& list : hookLists_) std::erase_if(list, [](const SceneComponent* c) { return c->destroyed(); });
  std::erase(objects_, nullptr);
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
  componentGraveyard_.clear();
  graveyard_.clear();
}

void Scene::clearForLoad() {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    // Children go with their root, so only the root's persistent_ counts. Templates that are not
    // persistent go too.
    if (o && !o->destroyed() && !o->transform().parent() && !o->persistent_) destroyObjectNow(*o);
  }
  pendingBegin_.erase(
      std::remove_if(pendingBegin_.begin(), pendingBegin_.end(), [](const auto& r) { return !r; }),
      pendingBegin_.end());
  deferred_.clear();
  // flushDestroyed returns early at a count of zero; at least 1 makes it compact the lists in any
  // case.
  destroyedCount_ = std::max<std::size_t>(destroyedCount_, 1);
  flushDestroyed();
}

void Scene::keepAcrossLoads(GameObject& object) {
  GameObject& root = object.transform().root().gameObject();
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // clearForLoad asks only roots, but marking the whole tree also keeps a child that is later
    // detached and becomes a root.
    o->persistent_ = true;
    for (Transform* c : o->transform_.children_) stack.push_back(&c->gameObject());
  }
}

// ---- frame dispatch ----

void Scene::dispatchBegin() {
  // Components queued by an onBegin get theirs in the same pass. One that is inactive now is
  // dropped, and componentActivated queues it again later; begun_ makes a second entry for the
  // same component do nothing.
  for (std::size_t i = 0; i < pendingBegin_.size(); ++i) {
    SceneComponent* c = pendingBegin_[i].get();
    if (!c || c->begun_ || !c->created_ || !c->isActiveAndEnabled()) continue;
    c->begun_ = true;
    c->onBegin();
  }
  pendingBegin_.clear();
}

void Scene::dispatchFrame() {
  forEachLive(kHookFrame, [](SceneComponent& c) { c.onFrame(); });
}

void Scene::dispatchLateFrame() {
  forEachLive(kHookLateFrame, [](SceneComponent& c) { c.onLateFrame(); });
}

void Scene::dispatchOverlay(Overlay& overlay) {
  forEachLive(kHookOverlay, [&](SceneComponent& c) { c.onOverlayDraw(overlay); });
}

void Scene::resumeRoutines() {
  const Time& t = services_->time();
  routines_.resumeFrameWaits(t.time, t.frameCount);
}

void Scene::resumeEndOfFrame() {
  const Time& t = services_->time();
  // True only during this pass. RoutineScheduler::start takes such a flag, since a wait for the
  // end of the frame begun here belongs to the next frame.
  inEndOfFrame_ = true;
  routines_.resumeEndOfFrame(t.time, t.frameCount);
  inEndOfFrame_ = false;
}

}  // namespace bus
