#pragma once
// Scene: owns the scene objects and their components, finds them by name, tag and type through
// indexes, copies templates, destroys objects, and dispatches the frame hooks for the runtime.

#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/RoutineScheduler.h"

namespace bus {

class Services;
class Registry;
class Overlay;

class Scene {
 public:
  Scene(Services& services, const Registry& registry);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Services& services() const { return *services_; }
  const Registry& registry() const { return *registry_; }

  GameObject& createObject(std::string name, Transform* parent = nullptr);
  /// A prototype that instantiate copies; it is never found, never active and never run.
  GameObject& createTemplate(std::string name, Transform* parent = nullptr);

  /// The first active object called `name`; a path "A/B/C" walks down from a root object.
  GameObject* find(std::string_view nameOrPath) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  /// The first active and enabled component of class T (or derived from it).
  template <class T>
  T* findObjectOfType() const {
    for (SceneComponent* c : ofType<T>())
      if (c->isActiveAndEnabled()) return static_cast<T*>(c);
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> out;
    for (SceneComponent* c : ofType<T>())
      if (c->isActiveAndEnabled()) out.push_back(static_cast<T*>(c));
    return out;
  }
  /// The root objects, templates excluded, in creation order.
  std::vector<GameObject*> roots() const;
  /// A template or root by name, active or not: what scene-file references resolve against.
  GameObject* findTemplate(std::string_view name) const;

  /// At most this many rigid bodies in a scene: a scene file with more is refused, and so is a copy
  /// that would bring the scene past it (see instantiate).
  static constexpr std::size_t kMostRigidBodies = 256;

  /// A deep copy with every registered field copied and references inside the copy pointed at the
  /// copy. The copy's components get onCreate before this returns and onBegin before their first frame.
  /// A copy whose rigid bodies would bring the scene past kMostRigidBodies is refused: it is made
  /// inactive, never runs and goes at the end of the frame (the first refusal is logged).
  GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);

  /// Destroys at the end of the frame (or after `delaySeconds` of scaled time).
  void destroy(GameObject& object, float delaySeconds = 0);
  void destroy(SceneComponent& component);
  /// Destroys now: gone from lookups and every Ref empty; the memory goes at the end of the frame.
  void destroyImmediate(GameObject& object);
  void destroyImmediate(SceneComponent& component);
  void keepAcrossLoads(GameObject& object);

  /// Scene loading and instantiate run between begin and end; the components created meanwhile get
  /// onCreate at the end, once all fields are set.
  void beginCreation() { ++creationDepth_; }
  void endCreation();

  // ---- the frame, for the runtime ----
  void dispatchBegin();
  void dispatchFrame();
  void dispatchLateFrame();
  void dispatchOverlay(Overlay& overlay);
  /// Every live component of class T or derived from it, in creation order; cached until the set of
  /// components changes, so that per-frame lookups by type stay cheap.
  template <class T>
  const std::vector<SceneComponent*>& ofType() const {
    TypeCache& entry = typeCache_[std::type_index(typeid(T))];
    if (entry.version != version_) {
      entry.list.clear();
      for (SceneComponent* c : components_)
        if (c && dynamic_cast<T*>(c)) entry.list.push_back(c);
      entry.version = version_;
    }
    return entry.list;
  }

  /// Calls `fn` on every begun, active and enabled component whose class overrides `hook` (one bit).
  template <class Fn>
  void forEachLive(std::uint32_t hook, Fn&& fn) {
    auto& list = hookLists_[hookIndex(hook)];
    // Index loop: hooks may add components, which then wait for their onBegin.
    for (std::size_t i = 0; i < list.size(); ++i) {
      SceneComponent* c = list[i];
      // The components and their objects lie all over the heap, and the physics step between two
      // frames leaves none of them in the nearest cache: ask for the next ones while this one runs.
      if (i + 2 < list.size()) __builtin_prefetch(list[i + 2]);
      if (i + 1 < list.size()) __builtin_prefetch(list[i + 1]->object_);
      // Inline: the lists keep the components of inactive objects (the street lamps' flares by day),
      // and once begun those are skipped every frame.
      if (c->begun_ && c->enabled_ && c->object_ && c->object_->activeInHierarchy() && !c->destroyed()) fn(*c);
    }
  }
  void resumeRoutines();
  void resumeEndOfFrame();
  /// Runs the deferred destroys that are due and frees what was destroyed.
  void flushDestroyed();
  /// Destroys everything but the objects kept across loads.
  void clearForLoad();

  RoutineScheduler& routines() { return routines_; }
  std::size_t objectCount() const { return objects_.size(); }
  std::size_t componentCount() const { return components_.size(); }
  /// Changes whenever a component comes or goes.
  std::uint64_t version() const { return version_; }
  bool inEndOfFrame() const { return inEndOfFrame_; }

 private:
  friend class GameObject;
  friend class SceneComponent;

  struct Deferred {
    Ref<GameObject> object;
    Ref<SceneComponent> component;
    double due;
  };
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Index = std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>>;

  GameObject& makeObject(std::string name, Transform* parent, bool isTemplate);
  void addToIndex(Index& index, const std::string& key, GameObject* o);
  void removeFromIndex(Index& index, const std::string& key, GameObject* o);
  void onRenamed(GameObject& o, const std::string& oldName);
  void onRetagged(GameObject& o, const std::string& oldTag);
  void registerComponent(SceneComponent& c);
  void componentActivated(SceneComponent& c);
  void componentDeactivated(SceneComponent& c);
  void createComponent(SceneComponent& c);
  void destroyObjectNow(GameObject& o);
  void destroyComponentNow(SceneComponent& c);
  GameObject& copyOf(const GameObject& original, Transform* parent, const std::pair<Vec3, Quat>* pose);
  GameObject& copyTree(const GameObject& src, Transform* parent, std::unordered_map<const void*, void*>& map,
                       std::vector<std::pair<SceneComponent*, const SceneComponent*>>& pairs);
  Services* services_;
  const Registry* registry_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<SceneComponent>> componentGraveyard_;
  std::vector<SceneComponent*> components_;  // creation order; null where destroyed
  // Per frame hook, the components whose class overrides it, so that a pass visits only those;
  // destroyed ones stay (skipped) until the end of the frame.
  static constexpr std::size_t kHookCount = 5;
  static constexpr std::size_t hookIndex(std::uint32_t hook) {
    return static_cast<std::size_t>(std::countr_zero(hook));
  }
  std::array<std::vector<SceneComponent*>, kHookCount> hookLists_;
  std::vector<SceneComponent*> pendingCreate_;
  std::vector<Ref<SceneComponent>> pendingBegin_;
  std::vector<Deferred> deferred_;
  Index byName_, byTag_;
  struct TypeCache {
    std::uint64_t version = ~0ull;
    std::vector<SceneComponent*> list;
  };
  mutable std::unordered_map<std::type_index, TypeCache> typeCache_;
  std::uint64_t version_ = 0;  // changes whenever a component comes or goes
  RoutineScheduler routines_;
  int nextId_ = 1;
  int creationDepth_ = 0;
  bool bodyLimitLogged_ = false;
  // The objects whose component is in onCreate and the originals being copied, innermost last.
  std::vector<const GameObject*> making_;
  std::size_t destroyedCount_ = 0;
  bool inEndOfFrame_ = false;
};

}  // namespace bus
