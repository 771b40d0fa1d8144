#include "engine/headless/HeadlessRenderer.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace bus::engine {

bool HeadlessRenderer::drawnBy(const GameObject& o, const Camera& camera) const {
  const MeshRenderer* r = o.getComponent<MeshRenderer>();
  if (!r || !r->isActiveAndEnabled() || !(camera.cullingMask & (1 << (o.layer() & 31)))) return false;
  Vec3 s = o.transform().lossyScale();
  float radius =
      std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * 0.87f;  // a unit cube's half diagonal
  return camera.sees(o.transform().position(), radius);
}

void HeadlessRenderer::render(Camera& camera) {
  Ref<Camera> previous = settings_.currentCamera;
  settings_.currentCamera = &camera;
  scene_.forEachLive(kHookBeforeRender, [&](SceneComponent& c) {
    if (drawnBy(c.gameObject(), camera)) c.onBeforeObjectRender();
  });
  settings_.currentCamera = previous;
}

void HeadlessRenderer::renderFrame() {
  std::vector<Camera*> cameras = scene_.findObjectsOfType<Camera>();
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  std::vector<Ref<Camera>> refs(cameras.begin(), cameras.end());
  for (auto& cam : refs)
    if (Camera* c = cam.get()) render(*c);

  scene_.forEachLive(kHookVisibility, [&](SceneComponent& c) {
    bool visible = std::any_of(refs.begin(), refs.end(), [&](const Ref<Camera>& cam) {
      return cam && cam->isActiveAndEnabled() && drawnBy(c.gameObject(), *cam);
    });
    auto [it, fresh] = seen_.try_emplace(&c, Ref<SceneComponent>(c), false);
    if (!fresh && !it->second.first)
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
