/*
 * Applies changes to a scene object's name, tag, active state and components, and passes them on
 * to the scene. Activity flows down the tree: setActive starts at one object, and refreshActive
 * works out the effective state there and hands it to the children. Both ways of adding a
 * component end in attach.
 */
#include "platform/GameObject.h"

#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace bus {

GameObject::GameObject(Scene& scene, std::string name, int instanceId, bool isTemplate)
    : scene_(&scene), name_(std::move(name)), id_(instanceId), template_(isTemplate) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
  if (name == name_) return;
  std::string old = std::exchange(name_, std::move(name));
  // Reported after the swap, so the old name has to travel along: the object itself holds only the
  // new one.
  scene_->onRenamed(*this, old);
}

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::exchange(tag_, std::move(tag));
  scene_->onRetagged(*this, old);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active || destroyed()) return;
  activeSelf_ = active;
  const Transform* p = transform_.parent();
  // A root has no parent to hold it back, so it counts as having an active one.
  refreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::refreshActive(bool parentActive) {
  bool now = !template_ && !destroyed() && parentActive && activeSelf_;
  // The children depend on this object only through this flag, so an unchanged result ends the
  // walk here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // By index, with the size read anew each round: a component added by a hook may reallocate the
  // vector.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    SceneComponent& c = *components_[i];
    if (c.destroyed()) continue;
    if (now)
      scene_->componentActivated(c);
    else
      scene_->componentDeactivated(c);
  }
  auto children = transform_.children();  // a hook may re-parent
  for (Transform* child : children) child->gameObject().refreshActive(activeInHierarchy_);
}

SceneComponent& GameObject::addComponent(const ClassInfo& cls) {
  auto owned = cls.create();
  SceneComponent& c = *owned;
  attach(std::move(owned), cls.hooks, &cls);
  return c;
}

void GameObject::attach(std::unique_ptr<SceneComponent> c, std::uint32_t hooks, const ClassInfo* cls) {
  SceneComponent& ref = *c;
  c->object_ = this;
  c->hooks_ = hooks;
  c->id_ = scene_->nextId_++;
  c->class_ = cls ? cls : scene_->registry().find(typeid(ref));
  components_.push_back(std::move(c));
  // Last, once the component has its owner, hooks, id and class and is in the list.
  if (!template_ && !destroyed()) scene_->registerComponent(ref);
}

}  // namespace bus
