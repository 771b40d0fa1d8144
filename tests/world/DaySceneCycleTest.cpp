// The shipped driving scene through a whole day: the clock, the sky, the sun and the street lamps.
#include <gtest/gtest.h>

#include <functional>

#include "platform/GameObject.h"
#include "platform/animation/Animator.h"
#include "platform/render/Light.h"
#include "support/TestScene.h"
#include "world/DayNightCycle.h"

namespace bus {
namespace {

using Phase = DayNightCycle::DayPhases;

// Half-second frames: an hour of game time is 40 frames, a day about a thousand.
struct DaySceneCycle : ::testing::Test {
  test::TestScene t{nullptr, {.frameSeconds = 0.5f}};
  DayNightCycle* cycle = nullptr;
  Light* sun = nullptr;

  void SetUp() override {
    ASSERT_TRUE(t.runtime().loadSceneNow("Day_Scene"));
    // The chase camera reloads the scene at the end of the first frame; the cycle has run once after.
    t.step(3);
    GameObject* o = t.scene().find("Sun");
    ASSERT_TRUE(o);
    cycle = o->getComponent<DayNightCycle>();
    sun = o->getComponent<Light>();
    ASSERT_TRUE(cycle && sun);
    ASSERT_TRUE(t.runtime().rendering().skybox) << "the scene's sky is the cycle's two-sky material";
  }
  float blend() { return t.runtime().rendering().skybox->getFloat("_Blend"); }
  bool lampsOn() {
    GameObject* glow = t.scene().find("StreetLamps/Lamp0/Glow");
    return glow && glow->activeSelf();
  }
  /// Steps until `done` holds, at most a game day.
  void until(const std::function<bool()>& done) {
    for (int frame = 0; frame < 1200 && !done(); ++frame) t.step();
    ASSERT_TRUE(done()) << "at " << cycle->_hours << ":" << cycle->_minutes;
  }
  void untilHour(int hour) {
    until([&] { return cycle->_hours == hour; });
  }
};

TEST_F(DaySceneCycle, DayDuskNightAndDawnMoveTheSkyTheSunAndTheLamps) {
  EXPECT_EQ(cycle->_dayPhases, Phase::Day);
  EXPECT_EQ(cycle->_days, 1);
  EXPECT_NEAR(blend(), 0.5f, 0.02f) << "the drive starts under the dawn sky";
  EXPECT_FALSE(lampsOn());
  float dawnSun = sun->intensity;

  untilHour(17);
  EXPECT_EQ(cycle->_dayPhases, Phase::Day);
  EXPECT_GT(sun->intensity, dawnSun) << "the sun climbs through the day";
  EXPECT_FLOAT_EQ(blend(), 1);
  EXPECT_FALSE(lampsOn());

  untilHour(18);
  t.step();
  EXPECT_EQ(cycle->_dayPhases, Phase::Dusk);
  EXPECT_TRUE(lampsOn()) << "the lamps come on at dusk";
  auto* lamps = t.scene().find("StreetLamps")->getComponent<Animator>();
  EXPECT_TRUE(lamps->GetBool("on"));

  untilHour(21);
  EXPECT_EQ(cycle->_dayPhases, Phase::Night);
  EXPECT_LT(blend(), 0.25f) << "the sky fades toward night";
  EXPECT_LT(sun->intensity, 0.25f);
  EXPECT_TRUE(lampsOn());

  untilHour(6);
  EXPECT_FLOAT_EQ(blend(), 0) << "deep night by the end";
  EXPECT_FLOAT_EQ(sun->intensity, 0);
  t.step();
  EXPECT_EQ(cycle->_dayPhases, Phase::Dawn);
  EXPECT_TRUE(lampsOn()) << "dawn leaves the lamps as they are";

  untilHour(8);
  t.step();
  EXPECT_EQ(cycle->_dayPhases, Phase::Day);
  EXPECT_EQ(cycle->_days, 2);
  EXPECT_GE(blend(), 0.5f) << "the sky brightens again";
  EXPECT_GT(sun->intensity, 0);
  EXPECT_FALSE(lampsOn()) << "and the lamps go out with the new day";
}

}  // namespace
}  // namespace bus
