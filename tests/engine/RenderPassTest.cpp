/*
 * Checks which objects a camera draws, when an object is told that it came into view or left it,
 * and what the headless renderer records. A component on the test boxes counts the callbacks, and
 * the tests step the runtime after moving objects or changing cameras, layers and matrices. The
 * counts add up over a test, so an expectation builds on the steps before it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/headless/HeadlessRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// Counts the callbacks of the object it sits on. Nothing resets the counters, so a number that
// stays the same after a step means that no further callback came.
class Watcher : public SceneComponent {
 public:
  int renders = 0, seen = 0, unseen = 0;
  Camera* lastCamera = nullptr;
  void onBeforeObjectRender() override {
    // The camera has to be noted during the callback, because the runtime holds none once drawing
    // is over.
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

  // In front of the camera again but on layer 3. The mask ~(1 << 3) clears that one bit, so the
  // box stays unseen for another reason than its place.
  box.transform().setPosition({0, 0, 10});
  box.setLayer(3);
  cam.cullingMask = ~(1 << 3);
  t.step();
  EXPECT_EQ(w.seen, 1) << "a culled layer is not drawn";
  // With all bits set, layer 3 is drawn again. No step runs before the check, so only the direct
  // call can have raised renders to 2.
  cam.cullingMask = -1;
  cam.Render();
  EXPECT_EQ(w.renders, 2) << "Render() draws at once";
}

// The pass reuses a test while the cameras and the object stand still: each change still counts.
TEST(RenderPass, UnderAStillCameraEachChangeOfRendererOrViewIsReported) {
  test::TestScene t;
  auto& cam = t.object("Main Camera").addComponent<Camera>();
  GameObject& box = t.object("Box");
  box.transform().setPosition({0, 0, 10});
  auto& renderer = box.addComponent<MeshRenderer>();
  auto& w = box.addComponent<Watcher>();
  // Several still frames come first, so that a test result is there to be reused when the changes
  // begin. The count is 1 and not 3, as coming into view is reported once and not for each frame.
  t.step(3);
  ASSERT_EQ(w.seen, 1);
  struct Change {
    std::function<void()> make;
    int seen, unseen;
    const char* what;
  };
  // The numbers are running totals and each row starts from the state the row before left, so the
  // order matters. The box is 10 away: a far plane of 5 loses it and 1000 brings it back. When the
  // camera is switched off the box is already out of view, so neither total moves.
  const Change changes[] = {
      {[&] { renderer.setEnabled(false); }, 1, 1, "the renderer switched off"},
      {[&] { renderer.setEnabled(true); }, 2, 1, "and on"},
      {[&] { cam.farClipPlane = 5; }, 2, 2, "the far plane drawn in"},
      {[&] { cam.farClipPlane = 1000; }, 3, 2, "and out"},
      {[&] { cam.transform().setRotation(Quat::Euler(0, 180, 0)); }, 3, 3, "the camera turned away"},
      {[&] { cam.setEnabled(false); }, 3, 3, "no camera: nothing more to report"},
  };
  for (const auto& c : changes) {
    c.make();
    // The second step shows that a change is not reported twice.
    t.step(2);
    EXPECT_EQ(w.seen, c.seen) << c.what;
    EXPECT_EQ(w.unseen, c.unseen) << c.what;
  }
}

struct Drawing : ::testing::Test {
  // Has to be declared before cam, which is created from it: members are initialised in order of
  // declaration.
  test::TestScene t;
  Camera& cam = t.object("Main Camera").addComponent<Camera>();  // at the origin, looking along +z

  Watcher& boxAt(Vec3 where) {
    GameObject& box = t.object("Box");
    box.transform().setPosition(where);
    // Kept small so that a box lies clearly on one side of the planes the tests clip at.
    box.transform().setLocalScale({0.1f, 0.1f, 0.1f});
    box.addComponent<MeshRenderer>();
    return box.addComponent<Watcher>();
  }
};

TEST_F(Drawing, AViewMatrixTheGameSetsDecidesWhatIsDrawnUntilReset) {
  Watcher& ahead = boxAt({0, 0, 10});
  Watcher& behind = boxAt({0, 0, -10});
  // The view of a camera turned round, whatever the transform says.
  Mat4 flip;
  // Transforms look along +z but camera space looks along -z, so z is negated last. The box at z =
  // -10 is turned to 10 by the inverse and then flipped to -10, which is ahead of the camera.
  flip.at(2, 2) = -1;
  cam.setWorldToCameraMatrix(flip * Mat4::TRS({}, Quat::Euler(0, 180, 0), Vec3::one()).inverse());
  // From z = 50, looking along +z, the transform would show neither box, so what is drawn can only
  // follow from the matrix.
  cam.transform().setPosition({0, 0, 50});  // ignored while the matrix is set
  t.step();
  EXPECT_EQ(ahead.renders, 0);
  EXPECT_EQ(behind.renders, 1);
  cam.resetWorldToCameraMatrix();
  cam.transform().setPosition({});
  t.step();
  EXPECT_EQ(ahead.renders, 1) << "back to the transform's view";
  EXPECT_EQ(behind.renders, 1);

  cam.setProjectionMatrix(Mat4::Perspective(60, 16.0f / 9.0f, 0.3f, 5));  // a short far plane
  t.step();
  EXPECT_EQ(ahead.renders, 1) << "10 m is beyond the set projection's reach";
  cam.resetProjectionMatrix();
  t.step();
  EXPECT_EQ(ahead.renders, 2);
}

TEST_F(Drawing, AnObliqueProjectionClipsAtTheGivenPlane) {
  struct Case {
    Vec4 plane;  // camera space, facing into the view
    const char* what;
  };
  const Case cases[] = {
      {{0, 0, -1, -5}, "square on: 5 m ahead"},
      {Vec4{Vec3{0.3f, -0.2f, -1}.normalized(), -4}, "tilted, as a side mirror's"},
  };
  for (const auto& c : cases) {
    // The plane is a normal and a distance, and the side where the sum is positive is kept. For
    // {0, 0, -1, -5} the sum is -z - 5: zero at z = -5, 3 at z = -8 and -2 at z = -3. That is why,
    // further down, the box 8 m ahead is drawn and the one at 3 m is not.
    Mat4 oblique = cam.calculateObliqueMatrix(c.plane);
    Plane p = Plane::FromVec4(c.plane);
    // Points on the plane land on the near plane of clip space.
    for (Vec3 along : {Vec3{0, 0, 0}, Vec3{1, 0.5f, 0}, Vec3{-0.5f, 1, 0}}) {
      Vec3 onPlane = p.closestPointOnPlane(Vec3{along.x, along.y, -6});
      Vec4 clip = oblique * Vec4{onPlane, 1};
      EXPECT_NEAR(clip.z / clip.w, -1, 1e-3) << c.what;
    }
  }
  Watcher& nearBox = boxAt({0, 0, 3});
  Watcher& farBox = boxAt({0, 0, 8});
  cam.setProjectionMatrix(cam.calculateObliqueMatrix({0, 0, -1, -5}));
  t.step();
  EXPECT_EQ(nearBox.renders, 0) << "before the plane: clipped";
  EXPECT_EQ(farBox.renders, 1);
}

TEST_F(Drawing, TrailsAndParticlesAreRecordedForTheCamerasThatSeeThem) {
  GameObject& wheel = t.object("Wheel");
  wheel.transform().setPosition({0, 0, 10});
  auto& trail = wheel.addComponent<TrailRenderer>();
  GameObject& smoke = t.object("Smoke");
  smoke.transform().setPosition({0, 0, -10});  // behind the camera
  auto& puff = smoke.addComponent<ParticleSystem>();
  // A high rate, so that there are particles to draw after only a few steps.
  puff.rateOverTime = 600;
  t.step();
  // The trail needs a second position: the two places of the wheel make the two elements expected
  // below.
  wheel.transform().setPosition({1, 0, 10});
  t.step();
  // A reference to the renderer's own list, so the checks after later steps see the new frame
  // without asking for it again.
  const auto& record = static_cast<engine::HeadlessRenderer&>(t.runtime().renderer()).drawnThisFrame();
  ASSERT_EQ(record.size(), 1u) << "the smoke is out of view";
  EXPECT_EQ(record[0].kind, engine::HeadlessRenderer::Drawn::Kind::Trail);
  EXPECT_EQ(record[0].camera, cam.instanceId());
  EXPECT_EQ(record[0].component, trail.instanceId());
  EXPECT_EQ(record[0].elements, 2);

  cam.transform().setRotation(Quat::Euler(0, 180, 0));
  t.step();
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].component, puff.instanceId()) << "turned round, the camera sees the smoke only";
  EXPECT_GT(record[0].elements, 0);

  // The camera still faces the smoke, so only the mask can empty the record.
  smoke.setLayer(5);
  cam.cullingMask = ~(1 << 5);
  t.step();
  EXPECT_TRUE(record.empty()) << "a culled layer is not drawn";
}

}  // namespace
}  // namespace bus
