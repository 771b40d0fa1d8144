#pragma once
// The renderer service of a window: the frame's pass tells components what each camera sees by the
// same rules as headless; a camera's own Render into a target texture is kept for the screen's
// renderer, as the camera stood at that moment (a mirror sets its matrices only around the call).

#include <memory>
#include <vector>

#include "engine/headless/HeadlessRenderer.h"
#include "platform/render/Camera.h"

namespace bus::engine {

/// A camera's view as it was asked for.
struct CameraView {
  Ref<Camera> camera;
  Mat4 worldToCamera, projection;
  std::shared_ptr<Texture> target;
  bool invertCulling = false;
};

class WindowRenderer : public FrameRenderer {
 public:
  WindowRenderer(Scene& scene, RenderSettings& settings) : pass_(scene, settings), settings_(settings) {}

  void renderFrame() override { pass_.renderFrame(); }
  void setTrace(const Trace* trace) override { pass_.setTrace(trace); }
  void render(Camera& camera) override {
    pass_.render(camera);
    if (!camera.targetTexture) return;  // the screen's cameras are drawn every frame anyway
    requested_.push_back({Ref<Camera>(camera), camera.worldToCameraMatrix(), camera.projectionMatrix(),
                          camera.targetTexture, settings_.invertCulling});
  }
  /// The views rendered on request since the last call, oldest first.
  std::vector<CameraView> takeRequests() { return std::move(requested_); }

 private:
  HeadlessRenderer pass_;
  RenderSettings& settings_;
  std::vector<CameraView> requested_;
};

}  // namespace bus::engine
