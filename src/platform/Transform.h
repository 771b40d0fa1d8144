#pragma once
// The position, rotation and scale of a scene object within the object hierarchy.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace bus {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  // Writing the value a transform already holds changes nothing below it: scenery that sets its
  // pose every frame (flares, wheels at rest) costs no walk of its children then.
  void setLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    moved();
  }
  void setLocalRotation(Quat r) {
    r = r.normalized();
    if (r == localRotation_) return;
    localRotation_ = r;
    turned();
  }
  void setLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    rescaled();
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::Euler(deg)); }

  // Inline: scenery is asked for its pose many times a frame, and it is almost always fresh.
  Vec3 position() const {
    if (stale_) refreshWorld();
    return worldPosition_;
  }
  Quat rotation() const {
    if (stale_) refreshWorld();
    return worldRotation_;
  }
  /// The scale in world space, ignoring any skew from rotated parents.
  Vec3 lossyScale() const {
    if (stale_) refreshWorld();
    return worldScale_;
  }
  void setPosition(Vec3 world);
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 deg) { setRotation(Quat::Euler(deg)); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  /// Turns forward towards `target`, keeping up as close to `worldUp` as it can.
  void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
  void rotate(Vec3 eulerDeg, Space space = Space::Self);
  void rotate(Vec3 axis, float deg, Space space = Space::Self);
  void rotateAround(Vec3 point, Vec3 axis, float deg);
  void translate(Vec3 delta, Space space = Space::Self);

  Transform* parent() const { return parent_; }
  /// Re-parents; with `keepWorld` the world pose is kept, otherwise the local one.
  void setParent(Transform* parent, bool keepWorld = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  /// Child `index`, or null when out of range.
  Transform* child(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// The path from the root, as scene files and Scene::find write it ("Bus0(Clone)/Dashboard/kmh").
  std::string path() const;
  /// A descendant by relative path ("Body/Door"), or null.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& other) const;
  int siblingIndex() const;

  /// For the physics engine: whether the world pose changed (by a write here or above) since the
  /// last call, which then forgets it. A write of the pose the transform holds is no change.
  bool takePoseChange() {
    if (stale_) refreshWorld();
    bool changed = poseChanged_;
    poseChanged_ = false;
    return changed;
  }

 private:
  friend class GameObject;
  friend class Scene;
  void detachChild(Transform* child);
  /// Marks the cached world pose of this transform and everything below it stale.
  void moved();
  /// After a change of the local rotation or scale only: this transform keeps its world position.
  void turned();
  /// After a change of the local scale only: the world rotation stays too.
  void rescaled();
  /// Brings the cached world pose up to date, parents first.
  void refreshWorld() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  // World pose, kept until this transform or a parent moves: scenery is asked for it by every flare,
  // camera and renderer each frame, and walking the chain each time dominated night frames.
  // Invariant: a stale transform has only stale children.
  mutable bool stale_ = true;
  // Set with stale_ and cleared only on a fresh transform, so a stale transform is always marked and
  // moved() may stop at one.
  bool poseChanged_ = true;
  mutable Vec3 worldPosition_{};
  mutable Quat worldRotation_{};
  mutable Vec3 worldScale_{1, 1, 1};
};

const Lifetime& lifetimeOf(const Transform& t);

}  // namespace bus
