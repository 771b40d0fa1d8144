/*
 * Checks three cameras that follow a target: the chase camera with its start routine,
 * speed-dependent view and damped turning, and two simpler followers. Most tests place a bus
 * tagged "Player", step the scene at 60 frames a second and compare the camera's pose with values
 * worked out from the damping. The chase camera's start also reads and writes stored settings and
 * can reload the scene, so those tests preset the store before the first step. The reload itself
 * is tested with a scene file in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cameras/SmoothFollow1.h"
#include "cameras/SmoothFollow2.h"
#include "driving/SmoothFollow.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "support/TestScene.h"

namespace bus {
namespace {

/// A bus tagged "Player" with a body, and a chase camera; "Loaded" preset so the start does not reload.
struct Chase : ::testing::Test {
  test::TestScene t;
  GameObject* bus = nullptr;
  RigidBody* body = nullptr;
  GameObject* camObject = nullptr;
  Camera* cam = nullptr;
  SmoothFollow* follow = nullptr;

  void SetUp() override {
    t.store().setInt("Loaded", 7);
    bus = &t.object("Bus");
    bus->setTag("Player");
    body = &bus->addComponent<RigidBody>();
    camObject = &t.object("Chase");
    camObject->transform().setPosition({0, 5, -10});
    cam = &camObject->addComponent<Camera>();
    follow = &camObject->addComponent<SmoothFollow>();
  }
  // Compare the result through DeltaAngle: headings of 350 and 10 are 20 degrees apart, not 340.
  float camYaw() const { return camObject->transform().eulerAngles().y; }
  // The point the camera should face. Only the bus's yaw turns the offset, so its pitch and roll
  // do not swing the point about.
  Vec3 look() const {
    float yaw = bus->transform().eulerAngles().y;
    return bus->transform().position() + Quat::Euler(0, yaw, 0) * follow->offset;
  }
};

TEST_F(Chase, StartFindsTheBusAtTheEndOfItsFirstFrame) {
  // The search for the bus belongs to the start routine, so adding the component alone leaves the
  // target empty.
  EXPECT_EQ(follow->target.get(), nullptr);
  t.step();
  EXPECT_EQ(follow->currentCamera.get(), cam);
  EXPECT_EQ(follow->target.get(), &bus->transform());
  EXPECT_EQ(follow->carRigidBody.get(), body);
  EXPECT_EQ(t.store().getInt("Loaded"), 3) << "7 is not 3: this entry reloads";
}

TEST_F(Chase, AtRestKeepsItsHeadingButStaysOnTheChaseCircle) {
  follow->offset = {0, 1, 2};
  // Starting at height 0 leaves the camera room to climb, so after a few frames it must be between
  // its old height and the final one.
  camObject->transform().setPosition({0, 0, -10});
  t.step();
  bus->transform().setEulerAngles({0, 90, 0});  // turned on the spot
  float yawBefore = camYaw();
  float yBefore = camObject->transform().position().y;
  t.step(5);
  EXPECT_NEAR(DeltaAngle(yawBefore, camYaw()), 0, 1e-3);
  EXPECT_FLOAT_EQ(follow->rotationDamping, 0);
  float y = camObject->transform().position().y;
  EXPECT_GT(y, yBefore);
  EXPECT_LT(y, look().y + follow->height);
  // The offset turned with the bus: the look point is 2 m to its right now, and the camera sits
  // `distance` from it horizontally, facing it.
  Vec3 l = look();
  EXPECT_NEAR(l.x, 2, 1e-4);
  Vec3 p = camObject->transform().position();
  // Measured on the ground plane, because the height is still easing and would spoil a distance
  // taken in three dimensions.
  EXPECT_NEAR(Vec3::Distance({p.x, 0, p.z}, {l.x, 0, l.z}), follow->distance, 1e-3);
  EXPECT_NEAR(Vec3::Angle(camObject->transform().forward(), l - p), 0, 0.05);
}

// Speed is metres per second times about 2.23694, and the view widens by 0.2 degrees for each mph
// from 60. At 20 m/s that is 60 + 44.7387 × 0.2 = 68.9477; at 35 m/s it would be 75.66, so the
// upper limit of 74 applies.
TEST_F(Chase, FieldOfViewFollowsTheSpeedWithinItsLimits) {
  struct Case {
    float metresPerSecond, mph, fov;
  } cases[] = {{0, 0, 60}, {20, 44.7387f, 68.9477f}, {35, 78.2928f, 74}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metresPerSecond);
    body->setVelocity({0, 0, c.metresPerSecond});
    t.step(60);
    EXPECT_NEAR(follow->speed, c.mph, 1e-3);
    EXPECT_NEAR(cam->fieldOfView, c.fov, 1e-3);
  }
  EXPECT_FLOAT_EQ(follow->rotationDamping, 3);
}

TEST_F(Chase, TurnsTheShortWayRoundThroughNorth) {
  // The bus needs speed here: at rest the rotation damping is 0 and the camera would keep its old
  // heading.
  body->setVelocity({0, 0, 20});
  bus->transform().setEulerAngles({0, 350, 0});
  // With a damping of 3 each frame leaves 0.95 of the gap, so 300 frames close it to far below the
  // tolerance.
  t.step(300);
  ASSERT_NEAR(DeltaAngle(camYaw(), 350), 0, 0.01);
  bus->transform().setEulerAngles({0, 10, 0});
  t.step();
  float moved = DeltaAngle(350, camYaw());
  EXPECT_NEAR(moved, 20 * 3.0f / 60.0f, 1e-3) << "forward through 0, not back through 180";
  t.step(300);
  EXPECT_NEAR(DeltaAngle(camYaw(), 10), 0, 0.01);
}

// The stored heights 506, 720 and 1080 each select a full-screen mode and set the camera's aspect
// to 16:9. For 506 the width is 900, the rounded 899.6. The values 2 and 0 match no mode and leave
// both window and aspect alone.
TEST(SmoothFollowStart, StoredScreenHeightSetsTheModeAndOtherValuesNothing) {
  struct Case {
    int stored, width, height;
    bool full;
    float aspect;
  } cases[] = {{506, 900, 506, true, 1.7777778f},
               {720, 1280, 720, true, 1.7777778f},
               {1080, 1920, 1080, true, 1.7777778f},
               {2, 1280, 720, false, 1.25f},
               {0, 1280, 720, false, 1.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    test::TestScene t;
    t.store().setInt("Resolution", c.stored);
    // A stored 3 marks the second pass of an entry: the start goes on without a reload and stores
    // 7.
    t.store().setInt("Loaded", 3);
    t.app()->setResolution(1280, 720, false);
    t.object("Bus").setTag("Player");
    GameObject& o = t.object("Chase");
    Camera& cam = o.addComponent<Camera>();
    // No mode gives 1.25, so a changed aspect can be told from one left alone.
    cam.aspect = 1.25f;
    o.addComponent<SmoothFollow>();
    t.step();
    EXPECT_EQ(t.app()->screenWidth(), c.width);
    EXPECT_EQ(t.app()->screenHeight(), c.height);
    EXPECT_EQ(t.app()->fullScreen(), c.full);
    EXPECT_FLOAT_EQ(cam.aspect, c.aspect);
    EXPECT_EQ(t.store().getInt("Loaded"), 7);
  }
}

TEST(SmoothFollowStart, WithoutABusNothingHappensAndABusWithoutBodyIsNotChased) {
  test::TestScene t;
  t.store().setInt("Resolution", 720);
  // A size other than the stored mode's, so applying the setting without a bus would show.
  t.app()->setResolution(900, 506, false);
  GameObject& o = t.object("Chase");
  o.transform().setPosition({1, 2, 3});
  auto& follow = o.addComponent<SmoothFollow>();
  t.step(3);
  EXPECT_EQ(follow.target.get(), nullptr);
  EXPECT_EQ(t.app()->screenWidth(), 900);
  EXPECT_FALSE(t.store().hasKey("Loaded"));

  GameObject& bus = t.object("Bus");
  bus.setTag("Player");
  follow.target = &bus.transform();  // a bus with no body
  t.step(3);
  EXPECT_EQ(o.transform().position(), Vec3(1, 2, 3));
}

/// A folder with one driving scene: a bus and the chase camera.
struct DriveFolder {
  // The seed and the test's name keep folders of different tests apart. current_test_info() is
  // null outside a running test, so make a DriveFolder only inside one.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("cameras-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  DriveFolder() {
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything loads it.
    std::ofstream(dir / "Drive.json") << R"({"objects": [
      {"name": "Bus", "tag": "Player", "components": [{"RigidBody": {}}]},
      {"name": "Main Camera", "components": [{"Camera": {}}, {"SmoothFollow": {"offset": [0, 1, 0]}}]}]})";
  }
  ~DriveFolder() { std::filesystem::remove_all(dir); }
  engine::RuntimeOptions options() const {
    engine::RuntimeOptions o;
    o.sceneFolder = dir;
    return o;
  }
};

TEST(SmoothFollowStart, EveryEntryLoadsTheSceneTwice) {
  // Declared before the scene, so the scene is destroyed first and the folder is removed after it.
  DriveFolder f;
  test::TestScene t(nullptr, f.options());
  // Looks the bus up afresh on each call, because a reload replaces the object and a kept pointer
  // would dangle.
  auto busId = [&t] { return t.scene().findWithTag("Player")->instanceId(); };
  // The first entry leaves 7 in the store. The second must treat that as a new entry and reload
  // again, going through 3 back to 7.
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry);
    ASSERT_TRUE(t.runtime().loadSceneNow("Drive"));
    int first = busId();
    t.step();
    EXPECT_EQ(t.store().getInt("Loaded"), 3);
    int second = busId();
    EXPECT_NE(second, first) << "reloaded";
    t.step(3);
    EXPECT_EQ(t.store().getInt("Loaded"), 7);
    EXPECT_EQ(busId(), second) << "only once";
  }
}

TEST(SmoothFollow1, SettlesBehindAndAboveItsTargetAfterTheFrame) {
  test::TestScene t;
  GameObject& target = t.object("Target");
  target.transform().setPosition({3, 1, 0});
  target.transform().setEulerAngles({0, 90, 0});
  GameObject& o = t.object("Cam");
  auto& follow = o.addComponent<SmoothFollow1>();
  t.step(5);
  EXPECT_EQ(o.transform().position(), Vec3()) << "no target, no move";
  follow.target = &target.transform();
  // Ten seconds let the damping settle. The target faces +x, so 10 behind it is x = -7, and 5
  // above it is y = 6.
  t.step(600);
  Vec3 p = o.transform().position();
  EXPECT_NEAR(p.x, 3 - 10, 1e-3);
  EXPECT_NEAR(p.y, 1 + 5, 1e-3);
  EXPECT_NEAR(p.z, 0, 1e-3);
  EXPECT_NEAR(Vec3::Angle(o.transform().forward(), Vec3(3, 1, 0) - p), 0, 0.05);
}

TEST(SmoothFollow2, PinsItselfToThePlayerWithoutTurning) {
  test::TestScene t;
  GameObject& bus = t.object("Bus");
  bus.setTag("Player");
  bus.transform().setEulerAngles({0, 45, 0});
  GameObject& o = t.object("Pin");
  o.transform().setEulerAngles({10, 0, 0});
  o.addComponent<SmoothFollow2>();
  GameObject& lone = t.object("Lone");
  t.step();
  bus.transform().setPosition({4, 0, 7});
  t.step();
  EXPECT_EQ(o.transform().position(), Vec3(4, 0, 7));
  EXPECT_NEAR(o.transform().eulerAngles().x, 10, 1e-3);
  EXPECT_NEAR(o.transform().eulerAngles().y, 0, 1e-3);

  // With the tag gone the search finds no player, and a follower added now must stay where it is.
  bus.setTag("Untagged");
  auto& stray = lone.addComponent<SmoothFollow2>();
  t.step(2);
  EXPECT_EQ(stray.target.get(), nullptr);
  EXPECT_EQ(lone.transform().position(), Vec3());
}

}  // namespace
}  // namespace bus
