#pragma once
// The render pass without a window: every enabled camera "draws" the objects it sees, so that
// onBeforeObjectRender, onSeen and onUnseen arrive as they would on a screen. Trails and particles
// are recorded as they would be drawn, for tests.

#include <unordered_map>
#include <vector>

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

  /// One trail or particle system that a camera drew.
  struct Drawn {
    enum class Kind { Trail, Particles };
    Kind kind;
    /// Instance ids of the camera and of the drawn component.
    int camera = 0;
    int component = 0;
    /// Points of the trail, or live particles.
    int elements = 0;
  };
  /// What the cameras drew since the frame's render phase began, explicit renders included.
  const std::vector<Drawn>& drawnThisFrame() const { return drawn_; }

 private:
  /// `frustum` is the camera's, worked out once per pass.
  bool drawnBy(const GameObject& o, const Camera& camera, const std::array<Plane, 6>& frustum) const;
  void recordEffects(const Camera& camera, const std::array<Plane, 6>& frustum);

  Scene& scene_;
  RenderSettings& settings_;
  std::unordered_map<const SceneComponent*, std::pair<Ref<SceneComponent>, bool>> seen_;
  std::vector<Drawn> drawn_;
  /// How many renders enclose the one running now.
  int depth_ = 0;
};

}  // namespace bus::engine
