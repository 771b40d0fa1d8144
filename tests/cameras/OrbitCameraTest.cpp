/*
 * Tests the cameras that orbit a target by yaw x, pitch y and a distance. The fixture gets the
 * start routine out of the way; its tests then set fields, touches or axes, step a frame, and read
 * the angles, the distance or the camera's pose. The number of touches picks the gesture: one
 * finger turns, two turn or pinch, three just pinch. The last tests run the start routine itself,
 * where the outside, garage and cabin cameras differ.
 */
#include <gtest/gtest.h>

#include "cameras/CameraMove.h"
#include "cameras/cameracabin.h"
#include "cameras/cameragarasi.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// An outside camera already aimed at a target, with its start routine out of the way.
struct OrbitFixture : ::testing::Test {
  test::TestScene t;
  GameObject& aim = t.object("Aim");
  GameObject& cam = t.object("Cam");
  CameraMove* orbit = nullptr;

  void SetUp() override {
    aim.transform().setPosition({0, 1, 0});
    cam.addComponent<Camera>();
    orbit = &cam.addComponent<CameraMove>();
    orbit->isGarage = true;  // keeps the configured target
    orbit->target = aim.transform();
    orbit->canDrag = true;
    t.step(30);  // past the 0.3 s start, which reads the angles from the object
    // Set after the start, which would overwrite it. 45 is mid-way between the limits 10 and 80,
    // so small drags are not clamped.
    orbit->y = 45;
  }
  void touches(std::vector<Touch> list) { t.input().setTouches(std::move(list)); }
};

// At most one full turn is taken off before clamping: -400 becomes -40 and then 10, while 725
// becomes 365 and ends at 80, not 5.
TEST(OrbitCamera, ClampAngleWrapsOnceThenClamps) {
  CameraMove c;
  struct Case {
    float angle, expected;
  } cases[] = {{370, 10}, {-400, 10}, {45, 45}, {95, 80}, {-20, 10}, {725, 80}};
  for (auto [angle, expected] : cases) EXPECT_FLOAT_EQ(c.ClampAngle(angle, 10, 80), expected) << angle;
}

TEST_F(OrbitFixture, OneFingerDragTurnsByTheGains) {
  float x0 = orbit->x;
  touches({Touch{0, {100, 100}, {10, 10}, TouchPhase::Moved}});
  t.step();
  // Gains are 3.5 for yaw and 1.5 for pitch, the latter downwards: a move of (10, 10) adds 35 and
  // takes 45 to 30.
  EXPECT_FLOAT_EQ(orbit->x, x0 + 35);
  EXPECT_FLOAT_EQ(orbit->y, 30);
  // The camera sits `distance` behind the target along the new rotation, and looks along it.
  Quat r = Quat::Euler(30, x0 + 35, 0);
  Vec3 expected = r * Vec3(0, 0, -orbit->distance) + Vec3(0, 1, 0);
  EXPECT_NEAR(Vec3::Distance(cam.transform().position(), expected), 0, 1e-4f);
  EXPECT_NEAR(Quat::Angle(cam.transform().rotation(), r), 0, 0.05f);
}

TEST_F(OrbitFixture, PitchIsClampedEveryFrameYawNever) {
  // With input off, the pitch is still wrapped and clamped, so that step does not depend on
  // dragging.
  orbit->canDrag = false;
  orbit->y = 370;
  orbit->x = 1000;
  t.step();
  EXPECT_FLOAT_EQ(orbit->y, 10);
  EXPECT_FLOAT_EQ(orbit->x, 1000);
}

TEST_F(OrbitFixture, ScrollZoomIsProportionalAndClamped) {
  orbit->distance = 1.0f;
  t.input().setAxis("Mouse ScrollWheel", 0.1f);
  t.step();
  EXPECT_FLOAT_EQ(orbit->distance, 1.1f);
  // 1.5 is the far limit, so zooming out from there must change nothing.
  orbit->distance = 1.5f;
  t.step();
  EXPECT_FLOAT_EQ(orbit->distance, 1.5f);
}

TEST_F(OrbitFixture, WithoutDragInputIsIgnoredAndDistanceUnclamped) {
  orbit->canDrag = false;
  // Twice the zoom's far limit. It survives because the clamp belongs to the input handling, which
  // canDrag turns off.
  orbit->distance = 3;
  t.input().setAxis("Mouse ScrollWheel", 0.5f);
  touches({Touch{0, {0, 0}, {10, 10}, TouchPhase::Moved}});
  float x0 = orbit->x;
  t.step();
  EXPECT_FLOAT_EQ(orbit->distance, 3);
  EXPECT_FLOAT_EQ(orbit->x, x0);
  EXPECT_NEAR(Vec3::Distance(cam.transform().position(), aim.transform().position()), 3, 1e-4f);
}

TEST_F(OrbitFixture, PinchNeedsAGainAndAnUnchangedSpreadCloses) {
  // The two deltas differ by (10, 0), so d is 10 whatever the spread; the spread only decides
  // whether the fingers open or close.
  auto pinch = [&](float spread) {
    touches({Touch{0, {0, 0}, {-5, 0}, TouchPhase::Moved}, Touch{1, {spread, 0}, {5, 0}, TouchPhase::Moved}});
    t.step();
  };
  orbit->distance = 1.0f;
  pinch(100);
  EXPECT_FLOAT_EQ(orbit->distance, 1.0f);  // pinchSpeed 0 by default

  orbit->pinchSpeed = 0.01f;
  // lastDist is the spread to compare with, so 50 makes the next pinch at 100 count as opening.
  orbit->lastDist = 50;
  pinch(100);  // apart: d = 10, + 10 × 0.01 / 10
  EXPECT_FLOAT_EQ(orbit->distance, 1.01f);
  pinch(100);  // same spread counts as closing
  EXPECT_FLOAT_EQ(orbit->distance, 1.0f);
}

// The first two touches alone set the zoom. The pointer axis is set as well, to show that a third
// finger stops the turning.
TEST_F(OrbitFixture, ThreeFingersOnlyPinch) {
  orbit->pinchSpeed = 1;
  orbit->distance = 1.0f;
  t.input().setAxis("Mouse X", 1);
  float x0 = orbit->x;
  touches({Touch{0, {0, 0}, {1, 0}, TouchPhase::Moved}, Touch{1, {10, 0}, {0, 0}, TouchPhase::Stationary},
           Touch{2, {20, 0}, {0, 0}, TouchPhase::Moved}});
  t.step();
  EXPECT_FLOAT_EQ(orbit->x, x0);
  EXPECT_FLOAT_EQ(orbit->distance, 1.1f);  // spread 10 > 0: apart by |(1,0) - (0,0)| × 1 / 10
}

TEST_F(OrbitFixture, TwoFingersOrbitByThePointerAxes) {
  float x0 = orbit->x;
  // Neither finger moves, so there is no pinch and the axes act, with the same gains as a drag: 1
  // gives 3.5 and -1.5.
  t.input().setAxis("Mouse X", 1);
  t.input().setAxis("Mouse Y", 1);
  touches(
      {Touch{0, {0, 0}, {0, 0}, TouchPhase::Stationary}, Touch{1, {10, 0}, {0, 0}, TouchPhase::Stationary}});
  t.step();
  EXPECT_FLOAT_EQ(orbit->x, x0 + 3.5f);
  EXPECT_FLOAT_EQ(orbit->y, 43.5f);
}

TEST(OrbitCamera, CameraMoveTakesThePlayerAfterTheStartWait) {
  test::TestScene t;
  GameObject& bus = t.object("Bus");
  bus.setTag("Player");
  bus.transform().setPosition({5, 0, 5});
  GameObject& cam = t.object("Cam");
  cam.transform().setEulerAngles({20, 60, 0});
  cam.addComponent<Camera>();
  auto& body = cam.addComponent<RigidBody>();
  auto& orbit = cam.addComponent<CameraMove>();
  // The first frame reads the angles from the object and freezes the body, but the target has to
  // wait.
  t.step();
  EXPECT_NEAR(orbit.x, 60, 1e-3f);
  EXPECT_NEAR(orbit.y, 20, 1e-3f);
  EXPECT_TRUE(body.freezeRotation());
  EXPECT_FALSE(orbit.target);
  t.step(25);  // 0.3 s has passed
  EXPECT_EQ(orbit.target.get(), &bus.transform());
  // Taking the target replaces the yaw of 60 with -15, while the pitch of 20 stays.
  EXPECT_FLOAT_EQ(orbit.x, -15);
  Vec3 behind = Quat::Euler(20, -15, 0) * Vec3(0, 0, -1.5f) + Vec3(5, 0, 5);
  EXPECT_NEAR(Vec3::Distance(cam.transform().position(), behind), 0, 1e-4f);
}

TEST(OrbitCamera, MembersDifferInGuardFreezeAndTarget) {
  test::TestScene t;
  // No "com" object: the garage camera keeps its target and the start yaw.
  GameObject& garage = t.object("Garage");
  garage.transform().setEulerAngles({0, 30, 0});
  garage.addComponent<Camera>();
  auto& garageBody = garage.addComponent<RigidBody>();
  auto& garageOrbit = garage.addComponent<cameragarasi>();

  // The cabin camera needs no camera, freezes nothing and orbits where it stands.
  GameObject& cabin = t.object("Cabin");
  cabin.transform().setPosition({1, 2, 3});
  auto& cabinBody = cabin.addComponent<RigidBody>();
  auto& cabinOrbit = cabin.addComponent<cameracabin>();
  // This camera is its own target, so any other distance would push it further back each frame.
  cabinOrbit.distance = 0;

  // An outside camera without a camera component does nothing.
  GameObject& bare = t.object("Bare");
  // It has a valid target away from the origin, so staying put can be due only to the missing
  // camera component.
  bare.addComponent<CameraMove>().target = cabin.transform();

  t.step(40);
  EXPECT_TRUE(garageBody.freezeRotation());
  EXPECT_FALSE(garageOrbit.target);
  EXPECT_NEAR(garageOrbit.x, 30, 1e-3f);
  EXPECT_FALSE(cabinBody.freezeRotation());
  EXPECT_EQ(cabinOrbit.target.get(), &cabin.transform());
  EXPECT_NEAR(Vec3::Distance(cabin.transform().position(), {1, 2, 3}), 0, 1e-4f);
  // The pitch read at the start is 0, which the lower limit raises to 10.
  EXPECT_NEAR(Quat::Angle(cabin.transform().rotation(), Quat::Euler(10, -15, 0)), 0, 0.05f);
  EXPECT_EQ(bare.transform().position(), Vec3::zero());
}

}  // namespace
}  // namespace bus
