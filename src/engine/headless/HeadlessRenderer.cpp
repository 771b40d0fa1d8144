#include "engine/headless/HeadlessRenderer.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace bus::engine {

bool HeadlessRenderer::drawnBy(const GameObject& o, const Camera& camera,
                               const std::array<Plane, 6>& frustum) const {
  const MeshRenderer* r = o.getComponent<MeshRenderer>();
  if (!r || !r->isActiveAndEnabled() || !(camera.cullingMask & (1 << (o.layer() & 31)))) return false;
  Vec3 s = o.transform().lossyScale();
  float radius =
      std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * 0.87f;  // a unit cube's half diagonal
  return SphereInside(frustum, o.transform().position(), radius);
}

void HeadlessRenderer::recordEffects(const Camera& camera, const std::array<Plane, 6>& frustum) {
  auto inMask = [&](const GameObject& o) { return (camera.cullingMask & (1 << (o.layer() & 31))) != 0; };
  for (TrailRenderer* t : scene_.findObjectsOfType<TrailRenderer>()) {
    if (t->positionCount() < 2 || !inMask(t->gameObject())) continue;  // no segment yet
    float halfWidth = 0.5f * std::max(std::fabs(t->startWidth), std::fabs(t->endWidth));
    if (std::any_of(t->points().begin(), t->points().end(),
                    [&](const auto& p) { return SphereInside(frustum, p.position, halfWidth); }))
      drawn_.push_back({Drawn::Kind::Trail, camera.instanceId(), t->instanceId(), t->positionCount()});
  }
  for (ParticleSystem* p : scene_.findObjectsOfType<ParticleSystem>()) {
    if (p->particleCount() == 0 || !inMask(p->gameObject())) continue;
    if (std::any_of(p->particles().begin(), p->particles().end(),
                    [&](const auto& q) { return SphereInside(frustum, q.position, 0.5f * q.size); }))
      drawn_.push_back({Drawn::Kind::Particles, camera.instanceId(), p->instanceId(), p->particleCount()});
  }
}

void HeadlessRenderer::render(Camera& camera) {
  Ref<Camera> previous = settings_.currentCamera;
  settings_.currentCamera = &camera;
  const auto frustum = camera.frustumPlanes();
  // Recorded before the hooks run, as the camera stands for this render; a hook may render another
  // camera from inside this one.
  if (trace_ && trace_->on(TraceChannel::Render)) {
    int drawn = 0;
    for (MeshRenderer* r : scene_.findObjectsOfType<MeshRenderer>())
      if (drawnBy(r->gameObject(), camera, frustum)) ++drawn;
    trace_->cameraRender(camera, settings_, depth_, drawn);
  }
  ++depth_;
  scene_.forEachLive(kHookBeforeRender, [&](SceneComponent& c) {
    if (drawnBy(c.gameObject(), camera, frustum)) c.onBeforeObjectRender();
  });
  --depth_;
  recordEffects(camera, frustum);
  settings_.currentCamera = previous;
}

void HeadlessRenderer::takeLiveViews() {
  liveViews_.clear();
  for (const View& v : views_)
    if (v.camera && v.camera->isActiveAndEnabled()) liveViews_.push_back(&v);
  auto same = [](const View& a, const View& b) {
    if (a.camera.get() != b.camera.get() || a.cullingMask != b.cullingMask) return false;
    for (std::size_t i = 0; i < a.frustum.size(); ++i)
      if (a.frustum[i].normal != b.frustum[i].normal || a.frustum[i].distance != b.frustum[i].distance)
        return false;
    return true;
  };
  bool changed = liveViews_.size() != lastLive_.size();
  for (std::size_t i = 0; !changed && i < liveViews_.size(); ++i) changed = !same(*liveViews_[i], lastLive_[i]);
  if (!changed) return;
  ++viewEpoch_;
  lastLive_.clear();
  for (const View* v : liveViews_) lastLive_.push_back(*v);
}

namespace {

// SphereInside without a branch per plane: a lit street's flares sit on both sides of the frustum's
// edges, and a mispredicted early exit cost more than the planes left to test.
bool sphereInsideAll(const std::array<Plane, 6>& planes, Vec3 centre, float radius) {
  bool inside = true;
  for (const Plane& p : planes) inside &= !(p.getDistanceToPoint(centre) < -radius);
  return inside;
}

}  // namespace

bool HeadlessRenderer::visibleNow(const SceneComponent& c, Seen& e) {
  if (liveViews_.empty()) return false;
  const GameObject& o = c.gameObject();
  // The renderer is looked up again only once components have come or gone.
  if (e.rendererFor != scene_.version()) {
    e.renderer = o.getComponent<MeshRenderer>();
    e.rendererFor = scene_.version();
  }
  const MeshRenderer* r = e.renderer;
  if (!r || !r->isActiveAndEnabled()) return false;
  const int layer = 1 << (o.layer() & 31);
  const Vec3 s = o.transform().lossyScale();
  const float radius = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * 0.87f;
  const Vec3 centre = o.transform().position();
  // Scenery under still cameras: the same test as last frame gives the same answer.
  if (e.testedFor == viewEpoch_ && centre == e.centre && radius == e.radius && layer == e.layer) return e.visible;
  bool visible = false;
  for (const View* v : liveViews_)
    visible |= (v->cullingMask & layer) != 0 && sphereInsideAll(v->frustum, centre, radius);
  e.visible = visible;
  e.testedFor = viewEpoch_;
  e.centre = centre;
  e.radius = radius;
  e.layer = layer;
  return e.visible;
}

void HeadlessRenderer::renderFrame() {
  drawn_.clear();
  cameras_.clear();
  for (SceneComponent* c : scene_.ofType<Camera>())
    if (c->isActiveAndEnabled()) cameras_.emplace_back(static_cast<Camera*>(c));
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->depth < b->depth; });
  for (auto& cam : cameras_)
    if (Camera* c = cam.get()) render(*c);

  views_.clear();
  for (auto& cam : cameras_)
    if (Camera* c = cam.get()) views_.push_back({cam, c->cullingMask, c->frustumPlanes()});
  // A hook below may switch a camera off: the cameras still on are looked at again after each one.
  bool hooked = true;
  std::size_t met = 0;
  scene_.forEachLive(kHookVisibility, [&](SceneComponent& c) {
    if (hooked) {
      takeLiveViews();
      hooked = false;
    }
    Seen* entry = nullptr;
    const bool reused = met < order_.size() && order_[met].first == &c;
    if (reused) {
      entry = order_[met].second;
    } else {
      entry = &seen_[&c];
      if (met < order_.size())
        order_[met] = {&c, entry};
      else
        order_.emplace_back(&c, entry);
    }
    ++met;
    Seen& e = *entry;
    // New, or a new component at an old address; while no component came or went since the last
    // pass the one met in its place is the one that was there.
    if ((scene_.version() != seenVersion_ || !reused) && e.component.get() != &c) {
      e = Seen{};
      e.component = &c;
    }
    const bool visible = visibleNow(c, e);
    if (visible == e.seen) return;
    e.seen = visible;
    hooked = true;
    if (visible)
      c.onSeen();
    else
      c.onUnseen();
  });
  order_.resize(std::min(order_.size(), met));
  // Entries of destroyed components go once a component has gone.
  if (seenVersion_ != scene_.version()) {
    std::erase_if(seen_, [](const auto& e) { return !e.second.component; });
    order_.clear();
    seenVersion_ = scene_.version();
  }
}

}  // namespace bus::engine
