/*
 * Gives a component its reach into the scene: the accessors go from the owning object to its scene
 * and on to that scene's services. They dereference object_ unchecked, so the component must
 * already be attached to an object. Routines and delayed calls are handed to the scene's scheduler
 * together with this component.
 */
#include "platform/SceneComponent.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Time.h"

namespace bus {

Transform& SceneComponent::transform() const { return object_->transform(); }
Scene& SceneComponent::scene() const { return object_->scene(); }
Services& SceneComponent::services() const { return scene().services(); }
KeyValueStore& SceneComponent::store() const { return services().store(); }
const Input& SceneComponent::input() const { return services().input(); }
Time& SceneComponent::time() const { return services().time(); }
Log& SceneComponent::log() const { return services().log(); }
App& SceneComponent::app() const { return services().app(); }
SceneManager& SceneComponent::scenes() const { return services().scenes(); }
Physics& SceneComponent::physics() const { return services().physics(); }
RenderSettings& SceneComponent::rendering() const { return services().rendering(); }

void SceneComponent::setEnabled(bool on) {
  if (enabled_ == on) return;
  // Read before the flag flips, because isActiveAndEnabled depends on enabled_; onDeactivate is
  // meant only for a component that was live.
  bool was = isActiveAndEnabled();
  enabled_ = on;
  if (!object_ || object_->isTemplate() || destroyed()) return;
  if (was && created_) onDeactivate();
  // A component enabled on an active object before it has begun is queued for onBegin; one that
  // has begun is not queued again.
  if (on && object_->activeInHierarchy() && created_ && !begun_) scene().pendingBegin_.emplace_back(this);
}

void SceneComponent::startRoutine(std::string name, TimedRoutine routine) {
  // As in any engine of this kind, an inactive object cannot start routines.
  if (destroyed() || !object_ || !object_->activeInHierarchy()) return;
  Scene& s = scene();
  s.routines_.start(*this, std::move(name), std::move(routine), time().time, time().frameCount,
                    s.inEndOfFrame_);
}

void SceneComponent::stopRoutine(std::string_view name) { scene().routines_.stop(*this, name); }
void SceneComponent::stopAllRoutines() { scene().routines_.stopAll(*this); }

void SceneComponent::invokeAfter(std::string name, float seconds, std::function<void()> fn) {
  // Unlike startRoutine, this accepts a component on an inactive object.
  if (destroyed()) return;
  scene().routines_.invokeAfter(*this, std::move(name), seconds, std::move(fn), time().time);
}

void SceneComponent::cancelInvoke(std::string_view name) {
  // An empty name cancels nothing, so unnamed calls cannot be cancelled this way.
  if (!name.empty()) scene().routines_.cancelInvoke(*this, name);
}

bool SceneComponent::isInvoking(std::string_view name) const {
  return scene().routines_.isInvoking(*this, name);
}

}  // namespace bus
