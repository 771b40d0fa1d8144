/*
 * Steps small test scenes to check the scripts that choose, hold or place a camera. Start routines
 * run inside the first step, so most tests build the objects, step once, then call the script's
 * methods and read back which cameras or objects are on. The manager tests share a fixture that
 * reduces three cameras to one number; the others build their own scene. Indices outside a list
 * and objects that cannot be found are tried as well, and must leave the state as it was.
 */
#include <gtest/gtest.h>

#include "cameras/CameraManager.h"
#include "cameras/CameraMove.h"
#include "cameras/CameraSwitch.h"
#include "cameras/DragCamera.h"
#include "cameras/GarageCamera.h"
#include "cameras/MenuCamera.h"
#include "cameras/cameraposition.h"
#include "platform/ReflectJson.h"
#include "platform/render/Camera.h"
#include "support/TestScene.h"

namespace bus {
namespace {

struct ManagerFixture : ::testing::Test {
  test::TestScene t;
  std::vector<Camera*> cams;
  CameraManager* manager = nullptr;

  // Does not step, so the manager's start routine is still pending on return and all three cameras
  // are enabled. cameraId is stored unchecked, which lets a test begin with an index outside the
  // list.
  void make(int cameraId) {
    for (const char* name : {"CamA", "CamB", "CamC"}) cams.push_back(&t.object(name).addComponent<Camera>());
    manager = &t.object("Manager").addComponent<CameraManager>();
    manager->camerasName = {"CamA", "CamB", "CamC"};
    manager->CameraID = cameraId;
  }
  // Gives the index of the one enabled camera, otherwise -1 - n for n enabled cameras: none gives
  // -1, all three give -4. A negative result therefore also tells how many were on.
  int shown() const {
    int n = 0, which = -1;
    for (std::size_t i = 0; i < cams.size(); ++i)
      if (cams[i]->enabled()) ++n, which = static_cast<int>(i);
    return n == 1 ? which : -1 - n;
  }
};

TEST_F(ManagerFixture, StartShowsCameraIdAndNextWraps) {
  make(2);
  t.step();
  EXPECT_EQ(shown(), 2);
  manager->NextCam();
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(manager->CameraID, 0);
}

TEST_F(ManagerFixture, OutOfRangeIdsChangeNothing) {
  make(7);
  t.step();
  EXPECT_EQ(shown(), -4);  // nothing valid to show at start: the scene's cameras stay as they were
  // From the invalid 7 the next choice is camera 0, so a bad start index mends itself on the first
  // change.
  manager->NextCam();
  EXPECT_EQ(shown(), 0);
  manager->ActivateCam(3);
  manager->ActivateCam(-1);
  EXPECT_EQ(shown(), 0);
}

// ActivateCam shows a camera without moving CameraID. With CameraID at 0 and camera 2 shown,
// NextCam goes to 1, not round to 0.
TEST_F(ManagerFixture, ActivateCamLeavesTheNextCamOrder) {
  make(0);
  t.step();
  manager->ActivateCam(2);
  EXPECT_EQ(shown(), 2);
  manager->NextCam();
  EXPECT_EQ(shown(), 1);
}

TEST_F(ManagerFixture, NothingChangesBeforeTheStartRoutine) {
  make(0);
  manager->NextCam();
  manager->ActivateCam(1);
  EXPECT_EQ(shown(), -4);
  EXPECT_EQ(manager->CameraID, 0);
  t.step();
  manager->canChangeCamera = false;  // a trailer-camera zone holds the choice
  manager->NextCam();
  EXPECT_EQ(shown(), 0);
  // canChangeCamera holds back NextCam but not ActivateCam, so a direct choice still goes through.
  manager->ActivateCam(2);
  EXPECT_EQ(shown(), 2);
}

TEST(CameraSwitch, MainCameraFirstAndWholeObjectsSwitch) {
  test::TestScene t;
  GameObject& main = t.object("Main Camera");
  GameObject& placeholder = t.object("Placeholder");
  GameObject& b = t.object("B");
  GameObject& c = t.object("C");
  auto& sw = t.object("Switch").addComponent<CameraSwitch>();
  sw.cameras = {placeholder, b, c};
  t.step();
  // The start routine puts the object named "Main Camera" in slot 0, over whatever was configured
  // there.
  EXPECT_EQ(sw.cameras[0].get(), &main);
  EXPECT_TRUE(placeholder.activeSelf() && b.activeSelf() && c.activeSelf());  // nothing switched at start
  sw.NextCamera();
  EXPECT_FALSE(main.activeSelf());
  EXPECT_TRUE(b.activeSelf());
  EXPECT_FALSE(c.activeSelf());
  sw.SelectCamera(9);
  EXPECT_TRUE(b.activeSelf());
  // From index 1 the two calls go to 2 and then wrap to 0; the refused SelectCamera(9) must not
  // have moved the index.
  sw.NextCamera();
  sw.NextCamera();
  EXPECT_TRUE(main.activeSelf());
  EXPECT_EQ(sw.currentCamera, 0);
}

// An empty list has no slot 0 to fill and no length to wrap by, so each call must return with the
// index still 0.
TEST(CameraSwitch, EmptyListIsHarmless) {
  test::TestScene t;
  auto& sw = t.object("Switch").addComponent<CameraSwitch>();
  t.step();
  sw.NextCamera();
  sw.SelectCamera(0);
  EXPECT_EQ(sw.currentCamera, 0);
}

TEST(GarageCamera, SwitchTargetRedirectsWithoutAJump) {
  test::TestScene t;
  GameObject& p0 = t.object("P0");
  p0.transform().setPosition({10, 0, 0});
  GameObject& p1 = t.object("P1");
  p1.transform().setPosition({0, 0, 10});
  GameObject& look = t.object("Look");
  look.transform().setPosition({0, 0, -5});
  GameObject& cam = t.object("Cam");
  auto& g = cam.addComponent<GarageCamera>();
  g.points = {p0.transform(), p1.transform()};
  g.target = look.transform();
  t.step();
  // 0.3 × 1/60 of the remaining way per frame.
  EXPECT_NEAR(cam.transform().position().x, 10 * 0.005f, 1e-5f);
  t.step(59);
  // Each frame leaves 0.995 of the way, so after 60 frames about 0.74 of it remains and x is near
  // 2.6.
  EXPECT_NEAR(cam.transform().position().x, 10 * (1 - std::pow(0.995f, 60.0f)), 1e-3f);
  Vec3 before = cam.transform().position();
  g.SwitchTarget(1);
  g.SwitchTarget(5);  // outside the list: ignored
  t.step();
  Vec3 after = cam.transform().position();
  // The first frame after the switch covers 0.005 of the way from the camera's present place to
  // P1, which rules out a jump.
  EXPECT_NEAR(Vec3::Distance(after, Vec3::Lerp(before, {0, 0, 10}, 0.005f)), 0, 1e-4f);
  Vec3 toTarget = (look.transform().position() - after).normalized();
  EXPECT_NEAR(Vec3::Angle(cam.transform().forward(), toTarget), 0, 0.05f);
}

// The match is on part of the name and minds capitals: "NewGarage2" switches the menu object off,
// "garage" does not.
TEST(MenuCamera, LeavesScenesNamedWithGarage) {
  struct Case {
    const char* scene;
    bool keeps;
  } cases[] = {{"Garage", false}, {"NewGarage2", false}, {"garage", true}, {"Day_Scene", true}};
  for (auto [sceneName, keeps] : cases) {
    test::TestScene t;
    t.load(Json::parse(R"({"objects": [{"name": "Menu", "components": [{"MenuCamera": {}}]}]})"), sceneName);
    GameObject* menu = t.scene().find("Menu");
    ASSERT_TRUE(menu);
    t.step();
    EXPECT_EQ(menu->activeSelf(), keeps) << sceneName;
  }
}

TEST(DragCamera, FindsTheOrbitCameraOrDisablesItself) {
  test::TestScene t;
  GameObject& orbitObject = t.object("Camera-4-Orbit");
  auto& orbit = orbitObject.addComponent<CameraMove>();
  auto& drag = t.object("Drag").addComponent<DragCamera>();
  t.step();
  drag.EnableDrag(true);
  EXPECT_TRUE(orbit.canDrag);
  drag.EnableDrag(false);
  EXPECT_FALSE(orbit.canDrag);

  test::TestScene empty;
  auto& lonely = empty.object("Drag").addComponent<DragCamera>();
  empty.step();
  EXPECT_FALSE(lonely.enabled());
  lonely.EnableDrag(true);  // nothing to reach; no crash
}

// Only the second anchor and camera exist, so the first pair stays empty and must not stop the
// second from working.
TEST(CameraPosition, PinsCamerasToTheAnchors) {
  test::TestScene t;
  GameObject& anchor = t.object("campos2");
  anchor.transform().setPosition({1, 2, 3});
  anchor.transform().setEulerAngles({0, 90, 0});
  GameObject& cam = t.object("Cam2");
  auto& pin = t.object("Pins").addComponent<cameraposition>();
  pin.camera2 = cam.transform();
  t.step();
  EXPECT_EQ(pin.pos2.get(), &anchor.transform());
  EXPECT_FALSE(pin.pos1);
  // Moving the anchor after the start shows that the pose is copied again on later frames, not
  // just once.
  anchor.transform().setPosition({4, 5, 6});
  t.step();
  EXPECT_NEAR(Vec3::Distance(cam.transform().position(), {4, 5, 6}), 0, 1e-5f);
  EXPECT_NEAR(Quat::Angle(cam.transform().rotation(), anchor.transform().rotation()), 0, 0.05f);
}

}  // namespace
}  // namespace bus
