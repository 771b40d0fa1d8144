#pragma once
// SceneComponent: the base of every behaviour attached to a scene object. Classes override only the
// hooks they need; the scene calls only the frame hooks a class overrides.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace bus {

class GameObject;
class Transform;
class Scene;
class Services;
class KeyValueStore;
class Input;
class Log;
class App;
class SceneManager;
class Physics;
class Overlay;
struct Time;
struct RenderSettings;
struct Collision;
class Collider;
class ClassInfo;

class SceneComponent {
 public:
  SceneComponent() = default;
  SceneComponent(const SceneComponent&) = delete;
  SceneComponent& operator=(const SceneComponent&) = delete;
  virtual ~SceneComponent() = default;

  // Hooks, in the order a frame calls them (see the runtime).
  virtual void onCreate() {}
  virtual void onBegin() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onZoneEnter(Collider& /*other*/) {}
  virtual void onZoneStay(Collider& /*other*/) {}
  virtual void onZoneExit(Collider& /*other*/) {}
  virtual void onHit(const Collision& /*hit*/) {}
  virtual void onBeforeObjectRender() {}
  virtual void onSeen() {}
  virtual void onUnseen() {}
  virtual void onOverlayDraw(Overlay& /*overlay*/) {}
  virtual void onDeactivate() {}

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Services& services() const;
  KeyValueStore& store() const;
  const Input& input() const;
  Time& time() const;
  Log& log() const;
  App& app() const;
  SceneManager& scenes() const;
  Physics& physics() const;
  RenderSettings& rendering() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled, on an object that is active in the hierarchy, and not destroyed.
  inline bool isActiveAndEnabled() const;  // defined in GameObject.h
  bool destroyed() const { return !lifetime_.alive(); }

  /// Unique in its runtime, shared with the objects' numbering, rising in creation order.
  int instanceId() const { return id_; }

  /// The registered class, or null for a class that no registry knows.
  const ClassInfo* classInfo() const { return class_; }

  template <class T>
  T* getComponent() const;

  /// Starts a routine now: it runs until its first wait. A named one can be stopped by name.
  void startRoutine(TimedRoutine routine) { startRoutine({}, std::move(routine)); }
  void startRoutine(std::string name, TimedRoutine routine);
  void stopRoutine(std::string_view name);
  void stopAllRoutines();
  /// Calls `fn` once after `seconds` of scaled time, unless cancelled by name first.
  void invokeAfter(std::string name, float seconds, std::function<void()> fn);
  void cancelInvoke(std::string_view name);
  bool isInvoking(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend const Lifetime& lifetimeOf(const SceneComponent& c) { return c.lifetime_; }

  GameObject* object_ = nullptr;
  const ClassInfo* class_ = nullptr;
  Lifetime lifetime_;
  std::uint32_t hooks_ = 0;
  int id_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool begun_ = false;
  std::size_t slot_ = 0;  // in the scene's component list
};

/// Which frame hooks a class overrides, known at compile time so that the frame loop skips the rest.
enum HookBits : std::uint32_t {
  kHookFrame = 1u << 0,
  kHookLateFrame = 1u << 1,
  kHookBeforeRender = 1u << 2,
  kHookVisibility = 1u << 3,
  kHookOverlay = 1u << 4,
};
static_assert(kHookOverlay == 1u << 4, "Scene keeps one list per hook bit");

template <class T>
constexpr std::uint32_t hookMaskOf() {
  using B = SceneComponent;
  std::uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::onFrame), decltype(&B::onFrame)>) m |= kHookFrame;
  if constexpr (!std::is_same_v<decltype(&T::onLateFrame), decltype(&B::onLateFrame)>) m |= kHookLateFrame;
  if constexpr (!std::is_same_v<decltype(&T::onBeforeObjectRender), decltype(&B::onBeforeObjectRender)>)
    m |= kHookBeforeRender;
  if constexpr (!std::is_same_v<decltype(&T::onSeen), decltype(&B::onSeen)> ||
                !std::is_same_v<decltype(&T::onUnseen), decltype(&B::onUnseen)>)
    m |= kHookVisibility;
  if constexpr (!std::is_same_v<decltype(&T::onOverlayDraw), decltype(&B::onOverlayDraw)>) m |= kHookOverlay;
  return m;
}

}  // namespace bus
