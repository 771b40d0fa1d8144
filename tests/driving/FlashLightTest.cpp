#include <gtest/gtest.h>

#include <vector>

#include "driving/FlashLight.h"
#include "platform/render/Light.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// Two side lights a metre either side of the bus's centre, and a target to steer towards.
struct Flashers : ::testing::Test {
  test::TestScene t;
  GameObject& bus = t.object("Bus");
  GameObject& leftObject = t.object("LeftLight", &bus);
  GameObject& rightObject = t.object("RightLight", &bus);
  Light& leftLight = leftObject.addComponent<Light>();
  Light& rightLight = rightObject.addComponent<Light>();
  FlashLight& flash = bus.addComponent<FlashLight>();
  GameObject& target = t.object("Checkpoint");

  void SetUp() override {
    leftObject.transform().setLocalPosition({-1, 0, 0});
    rightObject.transform().setLocalPosition({1, 0, 0});
    flash.flashLights = {leftLight, rightLight};
    t.step();
    flash.SetTarget(target.transform());
  }
  void aim(float x) { target.transform().setPosition({x, 0, 5}); }

  /// Seconds between the intensity changes of `light` over the next `seconds`.
  std::vector<double> changes(const Light& light, double seconds) {
    std::vector<double> at;
    float last = light.intensity;
    double end = t.time().time + seconds;
    while (t.time().time < end) {
      t.step();
      if (light.intensity != last) at.push_back(t.time().time);
      last = light.intensity;
    }
    std::vector<double> gaps;
    for (std::size_t i = 1; i < at.size(); ++i) gaps.push_back(at[i] - at[i - 1]);
    return gaps;
  }
};

TEST_F(Flashers, LightTransformsAreTakenAtTheEndOfTheFirstFrame) {
  EXPECT_EQ(flash.tLeft.get(), &leftObject.transform());
  EXPECT_EQ(flash.tRight.get(), &rightObject.transform());
  flash.flashLights = {rightLight, leftLight};
  t.step();
  EXPECT_EQ(flash.tLeft.get(), &leftObject.transform());
}

TEST_F(Flashers, TheNearerSideFlashesAtItsRateTheOtherStaysDark) {
  flash.isActive = true;
  aim(4);
  t.step();
  EXPECT_TRUE(flash.fRight);
  EXPECT_FALSE(flash.fLeft);
  EXPECT_FLOAT_EQ(leftLight.intensity, 0);
  EXPECT_FLOAT_EQ(rightLight.intensity, 0);  // starts dark
  EXPECT_GT(flash.distanceLeft, flash.distanceRight);

  std::vector<double> gaps = changes(rightLight, 5);
  ASSERT_GE(gaps.size(), 8u);
  for (double g : gaps) EXPECT_NEAR(g, 0.47, 1.0 / 60 + 1e-6);
  EXPECT_FLOAT_EQ(leftLight.intensity, 0);

  // The target crosses to the left: the left side takes over, the right goes dark.
  aim(-4);
  t.step();
  EXPECT_TRUE(flash.fLeft);
  EXPECT_FALSE(flash.fRight);
  EXPECT_TRUE(changes(rightLight, 3).empty());
  EXPECT_FLOAT_EQ(rightLight.intensity, 0);
  EXPECT_GE(changes(leftLight, 3).size(), 4u);
}

TEST_F(Flashers, WhileInactiveNothingStartsButARunningFlashGoesOn) {
  aim(4);
  t.step(60);
  EXPECT_FALSE(flash.fRight);
  EXPECT_FLOAT_EQ(rightLight.intensity, 1);
  EXPECT_FLOAT_EQ(flash.distanceRight, 0);

  flash.isActive = true;
  t.step();
  flash.isActive = false;
  aim(-4);
  EXPECT_GE(changes(rightLight, 3).size(), 4u);
  EXPECT_FALSE(flash.fLeft);
  EXPECT_FLOAT_EQ(leftLight.intensity, 0);

  // Losing the target does not stop it either.
  flash.SetTarget(nullptr);
  flash.isActive = true;
  EXPECT_GE(changes(rightLight, 2).size(), 2u);
}

TEST_F(Flashers, EqualDistancesCancelAndTheLastSideWaitsForTheOther) {
  flash.isActive = true;
  aim(4);
  t.step(10);
  aim(0);
  t.step();
  EXPECT_TRUE(t.log().contains("Cancel"));
  EXPECT_TRUE(changes(rightLight, 2).empty());
  EXPECT_TRUE(changes(leftLight, 2).empty());

  // The right side flashed last: nearer again, it stays still.
  aim(4);
  EXPECT_TRUE(changes(rightLight, 2).empty());
  EXPECT_TRUE(flash.fRight);

  // Once the left has been nearer, the right flashes again.
  aim(-4);
  t.step();
  aim(4);
  t.step();
  EXPECT_TRUE(flash.fRight);
  EXPECT_GE(changes(rightLight, 2).size(), 2u);
}

TEST(FlashersMisconfigured, OneLightOrNoneDoesNothing) {
  test::TestScene t;
  GameObject& bus = t.object("Bus");
  Light& only = t.object("Only", &bus).addComponent<Light>();
  auto& flash = bus.addComponent<FlashLight>();
  flash.flashLights = {only};
  flash.isActive = true;
  GameObject& target = t.object("Target");
  flash.SetTarget(target.transform());
  t.step(30);
  EXPECT_FALSE(flash.tRight);
  EXPECT_FALSE(flash.fLeft || flash.fRight);

  // Lights removed under a running flash: it goes on without touching them.
  auto& two = t.object("Two").addComponent<FlashLight>();
  Light& l = t.object("L").addComponent<Light>();
  Light& r = t.object("R").addComponent<Light>();
  r.transform().setPosition({2, 0, 0});
  two.flashLights = {l, r};
  t.step();
  two.SetTarget(target.transform());
  target.transform().setPosition({5, 0, 0});
  two.isActive = true;
  t.step();
  EXPECT_TRUE(two.fRight);
  two.flashLights.clear();
  t.step(120);
  EXPECT_TRUE(two.fRight);
}

}  // namespace
}  // namespace bus
