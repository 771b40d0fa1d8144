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
#include "platform/render/MeshRenderer.h"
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

  struct View {
    Ref<Camera> camera;
    int cullingMask = 0;
    std::array<Plane, 6> frustum;
  };
  /// What the pass knows of one listening component: whether it was seen, and the last test of its
  /// renderer, which holds while neither the renderer's bounds nor the cameras have changed.
  struct Seen {
    Ref<SceneComponent> component;
    bool seen = false;
    // Looked up again whenever the scene's version moves, and every destroy moves it: until then
    // the renderer found is alive, with no Ref to ask.
    const MeshRenderer* renderer = nullptr;
    std::uint64_t rendererFor = ~0ull;  // the scene's version when `renderer` was looked up
    std::uint64_t testedFor = ~0ull;    // the cameras' epoch of the last test
    Vec3 centre;
    float radius = 0;
    int layer = 0;
    bool visible = false;
  };
  /// Whether the cameras still on see `c`'s renderer.
  bool visibleNow(const SceneComponent& c, Seen& e);
  /// Notes the cameras still on, and starts a new epoch when they differ from the last ones.
  void takeLiveViews();

  Scene& scene_;
  RenderSettings& settings_;
  std::unordered_map<const SceneComponent*, Seen> seen_;
  /// The entries in the order the last pass met their components, which the next pass meets in the
  /// same order unless components came, went or were switched: a look-up in `seen_` only then.
  std::vector<std::pair<const SceneComponent*, Seen*>> order_;
  std::uint64_t seenVersion_ = ~0ull;
  // Kept from frame to frame so that a frame allocates nothing.
  std::vector<Ref<Camera>> cameras_;
  std::vector<View> views_;
  std::vector<const View*> liveViews_;
  /// The cameras of the last test, and a number that changes whenever they do.
  std::vector<View> lastLive_;
  std::uint64_t viewEpoch_ = 0;
  std::vector<Drawn> drawn_;
  /// How many renders enclose the one running now.
  int depth_ = 0;
};

}  // namespace bus::engine
