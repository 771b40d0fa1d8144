#pragma once
// The renderer service of a window: the frame's pass tells components what each camera sees by the
// same rules as headless; a camera's own Render is also kept for the screen's renderer, which draws
// it into the camera's target texture.

#include <vector>

#include "engine/headless/HeadlessRenderer.h"
#include "platform/render/Camera.h"

namespace bus::engine {

class WindowRenderer : public FrameRenderer {
 public:
  WindowRenderer(Scene& scene, RenderSettings& settings) : pass_(scene, settings) {}

  void renderFrame() override { pass_.renderFrame(); }
  void render(Camera& camera) override {
    pass_.render(camera);
    requested_.emplace_back(camera);
  }
  /// The cameras rendered on request since the last call, oldest first.
  std::vector<Ref<Camera>> takeRequests() { return std::move(requested_); }

 private:
  HeadlessRenderer pass_;
  std::vector<Ref<Camera>> requested_;
};

}  // namespace bus::engine
