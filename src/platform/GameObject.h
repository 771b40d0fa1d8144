#pragma once
// GameObject: a named, tagged scene object with a transform and the components attached to it.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

class Scene;
class ClassInfo;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name, int instanceId, bool isTemplate);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  int instanceId() const { return id_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  /// A template (prefab) is a prototype for instantiate: never active, never found, never run.
  bool isTemplate() const { return template_; }
  bool destroyed() const { return !lifetime_.alive(); }
  bool persistent() const { return persistent_; }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = cast<T>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = cast<T>(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
  }
  /// On this object or its nearest parent that has one; only active objects unless told otherwise.
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const GameObject& o = t->gameObject();
      if (!includeInactive && !o.activeInHierarchy()) continue;
      if (T* found = o.getComponent<T>()) return found;
    }
    return nullptr;
  }
  /// On this object or its first descendant (depth first) that has one.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* found = getComponent<T>()) return found;
    for (Transform* child : transform_.children())
      if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }

  /// Adds a component; it gets onCreate at once when this object is active (or once it becomes so).
  template <class T>
  T& addComponent() {
    auto owned = std::make_unique<T>();
    T& c = *owned;
    attach(std::move(owned), hookMaskOf<T>(), nullptr);
    return c;
  }
  /// Adds a component of a registered class, as scene files do.
  SceneComponent& addComponent(const ClassInfo& cls);
  const std::vector<std::unique_ptr<SceneComponent>>& components() const { return components_; }

 private:
  /// `c` as a T, or null. Most lookups name a component's own class, which a type check finds far
  /// cheaper than a cast through the class tree; for a final class (a body, a renderer: looked for
  /// on every object up a collider's parents each physics step) a type check is the whole answer.
  template <class T>
  static T* cast(SceneComponent* c) {
    if constexpr (std::is_base_of_v<SceneComponent, T>) {
      if (c && typeid(*c) == typeid(T)) return static_cast<T*>(c);
      if constexpr (std::is_final_v<T>) return nullptr;
    }
    return dynamic_cast<T*>(c);
  }

  friend class Scene;
  friend class Transform;
  friend class SceneComponent;
  friend const Lifetime& lifetimeOf(const GameObject& o) { return o.lifetime_; }
  friend const Lifetime& lifetimeOf(const Transform& t);

  /// `cls` null: looked up by the component's type.
  void attach(std::unique_ptr<SceneComponent> c, std::uint32_t hooks, const ClassInfo* cls);
  void refreshActive(bool parentActive);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* c : getComponents<T>()) out.push_back(c);
    for (Transform* child : transform_.children())
      child->gameObject().collectInChildren(out, includeInactive);
  }

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int id_;
  bool template_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool persistent_ = false;
  bool indexed_ = false;
  std::size_t slot_ = 0;  // in the scene's object list
  Lifetime lifetime_;
  Transform transform_{*this};
  std::vector<std::unique_ptr<SceneComponent>> components_;
};

template <class T>
T* SceneComponent::getComponent() const {
  return object_->getComponent<T>();
}

/// Shows or hides the object a scene field names; nothing when it names none.
inline void setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}

// Inline: every frame pass asks it of every component it visits.
inline bool SceneComponent::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy() && !destroyed();
}

}  // namespace bus
