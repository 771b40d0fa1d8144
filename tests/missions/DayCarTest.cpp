// The shipped parking levels on Bullet, driven as a player drives them: on the pedals of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ads/AdManager1.h"
#include "driving/InputSystem.h"
#include "driving/VehicleController2017.h"
#include "engine/ads/SimulatedAds.h"
#include "engine/physics/BulletPhysics.h"
#include "missions/CheckpointManager.h"
#include "missions/ParkingManager.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Light.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"
#include "support/TestScene.h"

namespace bus {
namespace {

struct DayCar : ::testing::Test {
  test::TestScene t;
  VehicleController2017* car = nullptr;

  void SetUp() override {
    t.store().setInt(keys::LevelNum, 1);
    t.store().setInt("rp", 1000);
    t.store().setInt("LevelXP", 10);
    t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
  }
  void load(int level) {
    t.store().setInt("LevelID", level);
    ASSERT_TRUE(t.runtime().loadSceneNow("Day_Car"));
    t.step(2);
    car = t.scene().findObjectOfType<VehicleController2017>();
    ASSERT_TRUE(car);
  }
  GameObject* find(const std::string& path) { return t.scene().find(path); }
  bool shown(const std::string& path) { return t.shown(path); }
  std::string text(const std::string& path) {
    GameObject* o = find(path);
    Text* l = o ? o->getComponent<Text>() : nullptr;
    return l ? l->text : "<none>";
  }
  void pedal(const char* name, bool down) { t.hold(std::string("Canvas/Controls/") + name, down); }
  void press(const std::string& path) {
    GameObject* o = find(path);
    auto* b = o ? o->getComponent<Button>() : nullptr;
    ASSERT_TRUE(b) << path;
    b->press();
  }
  int key(const std::string& k) { return t.store().getInt(k); }
  float busZ() { return car->transform().position().z; }
  std::string layoutsShown() {
    std::string s;
    for (int i = 0; i < 6; ++i) s += shown("Layouts/Level" + std::to_string(i)) ? "1" : "0";
    return s;
  }
};

TEST_F(DayCar, ABotParksTheBusInTheFirstLayoutAndTheResultMenuGoesOn) {
  t.object("Ads").addComponent<AdManager1>();
  load(0);
  ASSERT_EQ(layoutsShown(), "100000");
  EXPECT_FALSE(shown("Canvas/TimePanel"));
  // The lot has no fuel station, so the dashboard offers no refuelling.
  EXPECT_FALSE(car->transform().find("Dashboard/RefuelButton"));
  auto* checkpoints = find("Layouts/Level0/Checkpoints")->getComponent<CheckpointManager>();

  // Creep up to the bay 40 m ahead, slowing as it nears, then hold the parking brake.
  constexpr float kBay = 40;
  std::vector<std::string> countdown;
  bool gas = false, brake = false;
  for (int frame = 0; frame < 60 * 60 && !shown("Canvas/FinishMenu"); ++frame) {
    float left = kBay - busZ();
    float target = std::clamp(left * 0.8f, 0.0f, 12.0f);  // mph
    // Never slower than a crawl short of the bay: a bus that stops early must move on to it.
    bool wantGas = left > 0.4f && car->currentSpeed < std::max(target - 0.5f, 1.0f);
    bool wantBrake = left <= 0.4f || car->currentSpeed > target + 1.0f;
    if (wantGas != gas) pedal("Gas", gas = wantGas);
    if (wantBrake != brake) pedal("Rem", brake = wantBrake);
    t.step();
    if (shown("Canvas/CountPanel") &&
        (countdown.empty() || countdown.back() != text("Canvas/CountPanel/Count")))
      countdown.push_back(text("Canvas/CountPanel/Count"));
  }
  ASSERT_TRUE(shown("Canvas/FinishMenu")) << "bus stopped at z " << busZ();
  EXPECT_NEAR(busZ(), kBay, 1.0f);
  EXPECT_EQ(countdown, (std::vector<std::string>{"3", "2", "1", "0"}));
  // Driven through its only checkpoint on the way.
  EXPECT_EQ(checkpoints->currentCheckpoint, 1);
  EXPECT_FALSE(shown("Layouts/Level0/Checkpoints/CP0"));

  // No collisions: three stars, the first level's coins, and the next level unlocked.
  EXPECT_EQ(text("Canvas/Hits/Count"), "0");
  EXPECT_TRUE(shown("Canvas/FinishMenu/Stars3"));
  EXPECT_FALSE(shown("Canvas/FinishMenu/Stars2"));
  EXPECT_FALSE(shown("Canvas/FinishMenu/Stars1"));
  int coins = find("Layouts/Level0/Manager")->getComponent<ParkingManager>()->CollisionScore0;
  EXPECT_GT(coins, 0);
  EXPECT_EQ(text("Canvas/FinishMenu/Score"), "Awarded Coins : " + std::to_string(coins));
  // Only a timed level shows a best and a current time.
  EXPECT_FALSE(shown("Canvas/FinishMenu/Best"));
  EXPECT_FALSE(shown("Canvas/FinishMenu/Current"));
  EXPECT_EQ(key("rp"), 1000 + coins);
  EXPECT_EQ(key("LevelXP"), 10 + coins);
  EXPECT_EQ(key("Star0"), 3);
  EXPECT_EQ(key("LevelNum"), 2);
  EXPECT_EQ(key("PassedLevels"), 1);
  EXPECT_EQ(key("TotalPassed"), 1);
  EXPECT_TRUE(car->gameObject().getComponent<RigidBody>()->isKinematic());
  EXPECT_FALSE(shown("Canvas/Controls"));
  EXPECT_FALSE(shown("Canvas/CountPanel"));
  // The drive's clock stopped at the finish.
  const std::string took = text("Canvas/Elapsed/Clock");
  t.step(60);
  EXPECT_EQ(text("Canvas/Elapsed/Clock"), took);

  // Next: the second, timed layout, with a fresh bus at the start and an interstitial asked for.
  auto interstitials = [this] {
    int n = 0;
    for (const auto& l : t.runtime().ads().loads()) n += l.kind == engine::AdKind::Interstitial;
    return n;
  };
  int asked = interstitials();
  press("Canvas/FinishMenu/Continue");
  EXPECT_EQ(interstitials(), asked + 1);
  t.step(2);
  EXPECT_EQ(key("LevelID"), 1);
  EXPECT_EQ(layoutsShown(), "010000");
  EXPECT_TRUE(shown("Canvas/TimePanel"));
  EXPECT_FALSE(shown("Canvas/FinishMenu"));
  car = t.scene().findObjectOfType<VehicleController2017>();
  ASSERT_TRUE(car);
  EXPECT_NEAR(busZ(), 0, 0.5f);
  EXPECT_FALSE(car->gameObject().getComponent<RigidBody>()->isKinematic());
}

TEST_F(DayCar, TheTimedLayoutFailsWhenTheClockRunsOut) {
  load(1);
  ASSERT_TRUE(shown("Canvas/TimePanel"));
  // Left in reverse: the beeper and its sign go with the driving controls when the level ends.
  press("Canvas/Controls/Reverse");
  t.step();
  GameObject* beeper = find("Canvas/Controls/ReverseBeeper");
  ASSERT_TRUE(beeper);
  ASSERT_TRUE(shown("Canvas/Controls/ReverseBeeper/Indicator"));
  // One minute and 29 seconds on the clock.
  t.step(60 * 60);
  EXPECT_FALSE(shown("Canvas/FailedMenu"));
  EXPECT_EQ(text("Canvas/TimePanel/Clock").substr(0, 3), "00:");
  t.step(60 * 31);
  EXPECT_TRUE(shown("Canvas/FailedMenu"));
  EXPECT_EQ(text("Canvas/TimePanel/Clock"), "00:00");
  EXPECT_EQ(key("TotalFailed"), 1);
  EXPECT_EQ(key("LevelNum"), 1);
  EXPECT_TRUE(car->gameObject().getComponent<RigidBody>()->isKinematic());
  EXPECT_FALSE(shown("Canvas/Controls"));
  EXPECT_TRUE(beeper->activeSelf());
  EXPECT_FALSE(beeper->activeInHierarchy());
}

TEST_F(DayCar, RammingAParkedCarFourTimesFailsTheLevel) {
  load(2);
  // Put the bus in the lane of the parked car at the east end of the row, 3 m short of its bumper.
  Vec3 p = car->transform().position();
  car->transform().setPosition({-5.4f, p.y, 56 - 2.2f - 5.6f - 3});
  t.step();
  ASSERT_EQ(key("TotalCollisions"), 0);
  auto& alarm = *find("Layouts/Level2/Cars/Car3/AlarmL")->getComponent<Light>();
  bool alarmFlashed = false;
  InputSystem& input = *find("Input")->getComponent<InputSystem>();
  // Nose into it, back off, and again, each time after the car's cool-down, until the referee gives up.
  for (int round = 0; round < 8 && !shown("Canvas/FailedMenu"); ++round) {
    int hits = key("TotalCollisions");
    pedal("Gas", true);
    for (int f = 0; f < 60 * 4 && key("TotalCollisions") == hits; ++f) t.step();
    alarmFlashed |= alarm.enabled();
    if (shown("Canvas/FailedMenu")) break;
    pedal("Gas", false);
    input.ToggleReversing();
    pedal("Gas", true);
    t.step(60 * 2);
    pedal("Gas", false);
    t.step(60 * 2);
    input.ToggleReversing();
  }
  EXPECT_TRUE(alarmFlashed);
  EXPECT_EQ(key("TotalCollisions"), 4);
  EXPECT_TRUE(shown("Canvas/FailedMenu"));
  EXPECT_EQ(text("Canvas/Hits/Count"), "4");
  EXPECT_EQ(key("TotalFailed"), 1);
  EXPECT_FALSE(find("Layouts/Level2/Manager")->getComponent<ParkingManager>());
  EXPECT_TRUE(car->gameObject().getComponent<RigidBody>()->isKinematic());
  EXPECT_FALSE(shown("Canvas/Controls"));
}

TEST(GarageLevels, TheListShowsProgressAndStartsAnUnlockedLevel) {
  test::TestScene t;
  // A player past the first run, with the first level done on two stars and the second timed.
  t.store().setInt(keys::FirstRun, keys::kYes);
  t.store().setInt("LevelNum", 2);
  t.store().setInt("Star0", 2);
  t.store().setFloat("Minutes1", 1);
  t.store().setFloat("Seconds1", 7);
  t.store().setInt("LevelXP", 25000);
  t.store().setInt("rp", 4321);
  ASSERT_TRUE(t.runtime().loadSceneNow("Garage"));
  t.step();
  auto press = [&t](const char* path) {
    GameObject* o = t.scene().find(path);
    ASSERT_TRUE(o && o->getComponent<Button>()) << path;
    o->getComponent<Button>()->press();
    t.step();
  };
  auto shown = [&t](const char* path) { return t.scene().find(path) != nullptr; };
  press("Canvas/SelectButtons/Parking");
  EXPECT_FALSE(shown("Canvas/LevelsMenu/Level0/Lock"));
  EXPECT_FALSE(shown("Canvas/LevelsMenu/Level1/Lock"));
  EXPECT_TRUE(shown("Canvas/LevelsMenu/Level2/Lock"));
  EXPECT_TRUE(shown("Canvas/LevelsMenu/Level0/Star2"));
  EXPECT_FALSE(shown("Canvas/LevelsMenu/Level0/Star3"));
  EXPECT_EQ(t.scene().find("Canvas/LevelsMenu/Level1/Best")->getComponent<Text>()->text, "01:07");
  press("Canvas/LevelsMenu/Statistics");
  EXPECT_EQ(t.scene().find("Canvas/StatsMenu/XP")->getComponent<Text>()->text, "20000") << "the bar's top";
  EXPECT_EQ(t.scene().find("Canvas/StatsMenu/Coins")->getComponent<Text>()->text, "4321 $") << "the balance";
  press("Canvas/StatsMenu/Close");
  // A locked level asks nothing; an unlocked one asks, and its Play starts the parking scene on it.
  press("Canvas/LevelsMenu/Level2");
  EXPECT_FALSE(shown("Canvas/LevelsMenu/Confirm"));
  press("Canvas/LevelsMenu/Level1");
  press("Canvas/LevelsMenu/Confirm/Play");
  t.step();
  EXPECT_EQ(t.runtime().activeSceneName(), "Day_Car");
  EXPECT_EQ(t.store().getInt("LevelID"), 1);
  EXPECT_TRUE(t.scene().find("Layouts/Level1"));
}

// Held gas moves a standing bus at once: the settling of its springs is not motion for the pedal to
// oppose, so no frame rate leaves it braking against itself for a while.
TEST(DayCarFrameRate, TheBusDrivesOffAtOnceAtAnyFrameRate) {
  std::vector<float> metres;
  for (float fps : {30.0f, 60.0f, 144.0f}) {
    test::TestScene t(nullptr, {.frameSeconds = 1.0f / fps});
    t.store().setInt(keys::LevelNum, 1);
    t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
    t.store().setInt("LevelID", 0);
    ASSERT_TRUE(t.runtime().loadSceneNow("Day_Car"));
    t.step(2);
    auto* car = t.scene().findObjectOfType<VehicleController2017>();
    ASSERT_TRUE(car);
    t.hold("Canvas/Controls/Gas", true);
    t.step(static_cast<int>(fps));  // a second
    metres.push_back(car->transform().position().z);
  }
  for (float m : metres) EXPECT_NEAR(m, metres[0], 0.05f * metres[0]) << "metres after a second";
  EXPECT_GT(metres[0], 0.4f);
}

}  // namespace
}  // namespace bus
