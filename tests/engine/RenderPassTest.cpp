#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "support/TestScene.h"

namespace bus {
namespace {

class Watcher : public SceneComponent {
 public:
  int renders = 0, seen = 0, unseen = 0;
  Camera* lastCamera = nullptr;
  void onBeforeObjectRender() override {
    ++renders;
    lastCamera = rendering().currentCamera.get();
  }
  void onSeen() override { ++seen; }
  void onUnseen() override { ++unseen; }
};

TEST(RenderPass, CamerasDrawWhatTheySeeAndReportVisibilityChanges) {
  test::TestScene t;
  GameObject& camObj = t.object("Main Camera");
  auto& cam = camObj.addComponent<Camera>();
  GameObject& box = t.object("Box");
  box.transform().setPosition({0, 0, 10});
  box.addComponent<MeshRenderer>();
  auto& w = box.addComponent<Watcher>();
  t.step();
  EXPECT_EQ(w.renders, 1);
  EXPECT_EQ(w.lastCamera, &cam);
  EXPECT_EQ(w.seen, 1);
  EXPECT_FALSE(t.runtime().rendering().currentCamera) << "only while drawing";

  box.transform().setPosition({0, 0, -10});  // behind the camera
  t.step();
  EXPECT_EQ(w.renders, 1);
  EXPECT_EQ(w.unseen, 1);

  box.transform().setPosition({0, 0, 10});
  box.setLayer(3);
  cam.cullingMask = ~(1 << 3);
  t.step();
  EXPECT_EQ(w.seen, 1) << "a culled layer is not drawn";
  cam.cullingMask = -1;
  cam.Render();
  EXPECT_EQ(w.renders, 2) << "Render() draws at once";
}

}  // namespace
}  // namespace bus
