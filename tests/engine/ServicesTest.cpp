// The backend's services come from whoever builds the runtime; class-wide values are per runtime.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// Records calls and draws nothing. Whole frames and single cameras arrive through separate
// methods, so the test can tell them apart.
class CountingRenderer : public engine::FrameRenderer {
 public:
  int frames = 0;
  std::vector<std::string> rendered;
  void renderFrame() override { ++frames; }
  void render(Camera& camera) override { rendered.push_back(camera.gameObject().name()); }
};

TEST(Services, TheRendererTheProgramSuppliesGetsTheFramesAndACamerasOwnRender) {
  CountingRenderer* renderer = nullptr;
  engine::Backends backends;
  // The runtime takes ownership, so the test keeps a plain pointer for looking inside; it is good
  // while t lives.
  backends.renderer = [&](Scene&, RenderSettings&) {
    auto r = std::make_unique<CountingRenderer>();
    renderer = r.get();
    return r;
  };
  test::TestScene t(nullptr, {}, std::move(backends));
  ASSERT_NE(renderer, nullptr);
  Camera& mirror = t.object("Mirror").addComponent<Camera>();
  t.step(2);
  mirror.Render();
  // Two steps give two frames. The explicit Render() adds a camera entry and no frame.
  EXPECT_EQ(renderer->frames, 2);
  EXPECT_EQ(renderer->rendered, std::vector<std::string>{"Mirror"});
}

// The type itself selects the slot in shared<>(), and a new slot starts from these defaults, here
// false.
struct Reentry {
  bool inside = false;
};

TEST(Services, ValuesSharedClassWideAreHeldPerRuntime) {
  test::TestScene a, b;
  a.runtime().services().shared<Reentry>().inside = true;
  EXPECT_TRUE(a.runtime().services().shared<Reentry>().inside) << "the same slot each time";
  EXPECT_FALSE(b.runtime().services().shared<Reentry>().inside) << "runtimes side by side share nothing";
}

}  // namespace
}  // namespace bus
