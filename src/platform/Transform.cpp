/*
 * Keeps the transform tree and converts between local and world poses. The local values are the
 * source; the world values are a cache that changes mark stale down the subtree and refreshWorld
 * fills again on demand. A stale transform has stale descendants and a fresh one has fresh
 * ancestors, which lets both walks stop early. World setters convert to local first and leave the
 * cache alone when nothing changed.
 */
#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace bus {

const Lifetime& lifetimeOf(const Transform& t) { return t.gameObject().lifetime_; }

void Transform::moved() {
  if (stale_) return;
  stale_ = true;
  poseChanged_ = true;
  for (Transform* c : children_) c->moved();
}

void Transform::turned() {
  if (stale_) return;
  // The own world position does not depend on the own rotation, so this transform stays fresh;
  // only the children, whose positions swing with it, go stale.
  poseChanged_ = true;
  for (Transform* c : children_) c->moved();
  // A fresh transform has fresh parents.
  worldRotation_ = parent_ ? parent_->worldRotation_ * localRotation_ : localRotation_;
  worldScale_ = parent_ ? Vec3::Scale(parent_->worldScale_, localScale_) : localScale_;
}

void Transform::rescaled() {
  if (stale_) return;
  poseChanged_ = true;
  for (Transform* c : children_) c->moved();
  worldScale_ = parent_ ? Vec3::Scale(parent_->worldScale_, localScale_) : localScale_;
}

void Transform::refreshWorld() const {
  if (!stale_) return;
  if (parent_) {
    // Must come first: the products below read the parent's cached values directly. Scale
    // multiplies per axis, so a local 3 under a parent's 2 gives 6.
    parent_->refreshWorld();
    // The same arithmetic as walking the chain, so that a cached pose is bit for bit the walked one.
    worldPosition_ = parent_->transformPoint(localPosition_);
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = Vec3::Scale(parent_->worldScale_, localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  stale_ = false;
}

void Transform::setPosition(Vec3 world) {
  Vec3 local = parent_ ? parent_->inverseTransformPoint(world) : world;
  if (local == localPosition_) return;
  localPosition_ = local;
  moved();
}

void Transform::setRotation(Quat world) {
  Quat local = (parent_ ? parent_->rotation().inverse() * world : world).normalized();
  if (local == localRotation_) return;
  localRotation_ = local;
  turned();
}

Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 p = localRotation_ * Vec3::Scale(localScale_, local) + localPosition_;
  return parent_ ? parent_->transformPoint(p) : p;
}

// Undoes transformPoint in reverse order, outermost parent first. Along one axis, with position 1,
// scale 2 and no rotation, world 5 gives (5 - 1) / 2 = 2. An axis scaled to 0 yields 0.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
  Vec3 unrotated = localRotation_.inverse() * (p - localPosition_);
  auto div = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {div(unrotated.x, localScale_.x), div(unrotated.y, localScale_.y), div(unrotated.z, localScale_.z)};
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Flattened: every lit street lamp's flare turns here each frame, and the calls cost as much as the turn.
[[gnu::flatten]] void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  if (dir.sqrMagnitude() < 1e-12f) return;
  // Every lit street lamp turns each frame: its look rotation is unit, and so is the parent's.
  const Quat world = Quat::LookRotation(dir, worldUp);
  const Quat local = (parent_ ? parent_->rotation().inverse() * world : world).renormalized();
  if (local == localRotation_) return;
  localRotation_ = local;
  turned();
}

void Transform::rotate(Vec3 eulerDeg, Space space) {
  Quat q = Quat::Euler(eulerDeg);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::rotate(Vec3 axis, float deg, Space space) {
  Quat q = Quat::AngleAxis(deg, axis);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float deg) {
  Quat q = Quat::AngleAxis(deg, axis);
  // Turns the offset from the pivot: half a turn about y through the origin takes (1, 0, 0) to
  // (-1, 0, 0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::translate(Vec3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  // A descendant is refused as parent, since the cycle would make the walks up and down the tree
  // endless.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
  if (parent && parent->gameObject().isTemplate() != gameObject().isTemplate()) return;
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  if (parent_) parent_->detachChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  moved();
  if (keepWorld) {
    setPosition(pos);
    setRotation(rot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    // Divides out the new parent's scale: world 6 under 3 becomes local 2. Under a 0 the world
    // value itself becomes the local one.
    auto div = [](float v, float s) { return s != 0.0f ? v / s : v; };
    localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    moved();
  }
  // A root has no parent to switch it off, so it is treated as being under an active one.
  gameObject().refreshActive(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

// Only the list entry goes, and the order of the other siblings stays; the caller must set the
// child's parent_.
void Transform::detachChild(Transform* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::child(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

std::string Transform::path() const {
  return parent_ ? parent_->path() + "/" + gameObject().name() : gameObject().name();
}

// Searches below this transform, so its own name is not part of the path, and an empty path
// returns the transform itself. Each level takes the first child with a matching name and never
// backtracks: of two children B, only the first is searched for "B/C".
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

}  // namespace bus
