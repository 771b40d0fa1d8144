#pragma once
// The render pass without a window: every enabled camera "draws" the objects it sees, so that
// onBeforeObjectRender, onSeen and onUnseen arrive as they would on a screen.

#include <unordered_map>

#include "engine/Backends.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/render/RenderSettings.h"

namespace bus::engine {

class HeadlessRenderer : public FrameRenderer {
 public:
  HeadlessRenderer(Scene& scene, RenderSettings& settings) : scene_(scene), settings_(settings) {}

  /// The frame's render phase: every enabled camera by depth, then visibility changes.
  void renderFrame() override;
  void render(Camera& camera) override;

 private:
  bool drawnBy(const GameObject& o, const Camera& camera) const;

  Scene& scene_;
  RenderSettings& settings_;
  std::unordered_map<const SceneComponent*, std::pair<Ref<SceneComponent>, bool>> seen_;
};

}  // namespace bus::engine
