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

void HeadlessRenderer::renderFrame() {
  drawn_.clear();
  std::vector<Camera*> cameras = scene_.findObjectsOfType<Camera>();
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  std::vector<Ref<Camera>> refs(cameras.begin(), cameras.end());
  for (auto& cam : refs)
    if (Camera* c = cam.get()) render(*c);

  // A hook below may switch a camera off.
  std::vector<std::pair<Ref<Camera>, std::array<Plane, 6>>> views;
  for (auto& cam : refs)
    if (Camera* c = cam.get()) views.emplace_back(cam, c->frustumPlanes());
  scene_.forEachLive(kHookVisibility, [&](SceneComponent& c) {
    bool visible = std::any_of(views.begin(), views.end(), [&](const auto& v) {
      return v.first && v.first->isActiveAndEnabled() && drawnBy(c.gameObject(), *v.first, v.second);
    });
    auto it = seen_.find(&c);
    if (it == seen_.end())
      it = seen_.try_emplace(&c, Ref<SceneComponent>(c), false).first;
    else if (!it->second.first)
      it->second = {Ref<SceneComponent>(c), false};  // a new component at an old address
    if (visible == it->second.second) return;
    it->second.second = visible;
    if (visible)
      c.onSeen();
    else
      c.onUnseen();
  });
  std::erase_if(seen_, [](const auto& e) { return !e.second.first; });
}

}  // namespace bus::engine
