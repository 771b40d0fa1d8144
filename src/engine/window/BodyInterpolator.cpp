#include "engine/window/BodyInterpolator.h"

#include <cmath>

namespace bus::engine {

namespace {

const Mat4 kIdentity = Mat4::identity();

// A body that moved further in one step than its velocity explains was put there by the game, so
// it is drawn where it was put rather than on its way across the map.
constexpr float kJumpSlack = 2.0f;
// Pinned poses come out of the same arithmetic each frame, so they agree to far better than this.
constexpr float kSamePosition = 1e-3f;
constexpr float kSameRotation = 1e-6f;

bool same(Vec3 a, Vec3 b) { return (a - b).magnitude() <= kSamePosition; }
bool same(Quat a, Quat b) { return 1 - std::fabs(Quat::Dot(a, b)) <= kSameRotation; }

Mat4 matrixOf(Vec3 position, Quat rotation) { return Mat4::TRS(position, rotation, {1, 1, 1}); }

const RigidBody* bodyOf(const GameObject& o) {
  const auto* b = o.getComponent<RigidBody>();
  return b && b->isActiveAndEnabled() ? b : nullptr;
}

}  // namespace

void BodyInterpolator::update(Scene& scene, int steps, float fraction, float stepSeconds) {
  ++frame_;
  order_.clear();
  for (RigidBody* rb : scene.findObjectsOfType<RigidBody>()) {
    if (!rb->interpolate || rb->isKinematic()) continue;
    const Transform& t = rb->transform();
    Pose now{t.position(), t.rotation()};
    Body& b = bodies_[rb];
    // New, or back after frames unseen (possibly another body at the same address): nothing to
    // interpolate from yet.
    if (b.ref.get() != rb || b.frame + 1 != frame_) b = Body{rb, now, now, now, {}, 0};
    b.before = b.current;
    if (steps <= 0) {
      if (!same(now.position, b.current.position) || !same(now.rotation, b.current.rotation))
        b.previous = b.current = now;  // moved by the game between steps
    } else {
      if (steps == 1) {
        b.previous = b.current;
      } else {
        // Only the last step's pose is known: the one before comes from the body's velocities.
        float spin = rb->angularVelocity().magnitude();
        Quat back = spin > 0 ? Quat::AngleAxis(-spin * stepSeconds * kRad2Deg, rb->angularVelocity() / spin)
                             : Quat::identity();
        b.previous = {now.position - rb->velocity() * stepSeconds, back * now.rotation};
      }
      float explained = rb->velocity().magnitude() * stepSeconds * 2 * static_cast<float>(steps);
      if ((now.position - b.previous.position).magnitude() > explained + kJumpSlack) b.previous = now;
      b.current = now;
    }
    float a = Clamp01(fraction);
    Vec3 p = Vec3::Lerp(b.previous.position, b.current.position, a);
    Quat q = Quat::Slerp(b.previous.rotation, b.current.rotation, a);
    b.offset = matrixOf(p, q) * matrixOf(now.position, now.rotation).inverse();
    b.frame = frame_;
    order_.push_back(rb);
  }
  std::erase_if(bodies_, [this](const auto& e) { return e.second.frame != frame_; });
  carried_.clear();
  for (const RigidBody* rb : order_) carry(rb->gameObject(), bodies_.at(rb).offset);

  for (Camera* cam : scene.findObjectsOfType<Camera>()) {
    const Transform& t = cam->transform();
    Pose now{t.position(), t.rotation()};
    Viewer& v = cameras_[cam];
    if (v.ref.get() != cam || v.frame + 1 != frame_) v = Viewer{cam, now, nullptr, 0};
    v.rides = carried_.contains(&cam->gameObject()) ? nullptr : ridden(v, now);
    v.seen = now;
    v.frame = frame_;
  }
  std::erase_if(cameras_, [this](const auto& e) { return e.second.frame != frame_; });
}

const RigidBody* BodyInterpolator::ridden(const Viewer& v, const Pose& now) const {
  auto keeps = [&](const Body& b) {
    // The camera's pose seen from the body, this frame and the one before.
    Quat inv = b.current.rotation.inverse(), invBefore = b.before.rotation.inverse();
    return same(inv * (now.position - b.current.position),
                invBefore * (v.seen.position - b.before.position)) &&
           same(inv * now.rotation, invBefore * v.seen.rotation);
  };
  // A body keeps its rider while they stay together, through the frames where neither moves.
  if (v.rides) {
    auto it = bodies_.find(v.rides);
    if (it != bodies_.end() && keeps(it->second)) return v.rides;
  }
  // A new rider only when the body moved: on frames without a step everything keeps its pose.
  for (const RigidBody* rb : order_) {
    const Body& b = bodies_.at(rb);
    bool moved = !same(b.current.position, b.before.position) || !same(b.current.rotation, b.before.rotation);
    if (moved && keeps(b)) return rb;
  }
  return nullptr;
}

void BodyInterpolator::carry(const GameObject& o, const Mat4& offset) {
  carried_[&o] = offset;
  for (const Transform* child : o.transform().children())
    if (!bodyOf(child->gameObject())) carry(child->gameObject(), offset);  // a body of its own moves apart
}

const Mat4& BodyInterpolator::offsetOf(const GameObject& o) const {
  auto it = carried_.find(&o);
  return it == carried_.end() ? kIdentity : it->second;
}

const Mat4& BodyInterpolator::offsetOf(const Camera& camera) const {
  if (auto c = carried_.find(&camera.gameObject()); c != carried_.end()) return c->second;
  auto it = cameras_.find(&camera);
  if (it == cameras_.end() || !it->second.rides) return kIdentity;
  auto body = bodies_.find(it->second.rides);
  return body == bodies_.end() ? kIdentity : body->second.offset;
}

}  // namespace bus::engine
