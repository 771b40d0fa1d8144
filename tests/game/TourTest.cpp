#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "engine/physics/BulletPhysics.h"
#include "garage/T_Shop.h"
#include "garage/UpgradeSystem.h"
#include "garage/VehicleSelect.h"
#include "state/MainUtility.h"
#include "state/StoredKeys.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// The bot plays from the profile screen through the garage, one run along the route and all six
// parking levels (the last couples its trailer first), on Bullet and a fresh store, acting only
// through the input stream; back in the garage it buys the second bus with what it earned. Played
// once for the tests below.
struct Tour : ::testing::Test {
  struct Played {
    test::TestScene t;
    std::unique_ptr<app::Bot> bot;
    std::string timeline;
  };
  static Played& played() {
    if (played_) return *played_;
    played_ = std::make_unique<Played>();
    Played& q = *played_;
    q.t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
    app::Bot::Options options;
    options.wholeDay = false;
    q.bot = std::make_unique<app::Bot>(options, [&q](const std::string& line) { q.timeline += line + "\n"; });
    q.t.runtime().setInputFeed([bot = q.bot.get()](engine::Runtime& rt) { bot->act(rt); });
    EXPECT_TRUE(q.t.runtime().loadSceneNow("Profile"));
    for (int i = 0; i < 60 * 1200 && !q.bot->finished(); ++i) q.t.runtime().step();
    return q;
  }
  static void TearDownTestSuite() { played_.reset(); }
  static inline std::unique_ptr<Played> played_;
};

TEST_F(Tour, TheBotReachesEveryGoalAndTheStoreShowsIt) {
  Played& p = played();
  const std::string& all = p.timeline;
  for (const app::Bot::Stage& s : p.bot->stages()) EXPECT_TRUE(s.reached) << s.name << "\n" << all;
  ASSERT_TRUE(p.bot->finished()) << all;

  const KeyValueStore& s = p.t.store();
  EXPECT_EQ(s.getString(keys::PlayerName), "Ana");
  // The first bus dressed up and upgraded from the starting money, driven and parked.
  EXPECT_EQ(s.getInt(keys::compose(keys::CarColor, 0)), 4);
  EXPECT_GE(s.getInt(keys::compose(keys::Engine, 0)), 1);
  EXPECT_NE(all.find("couples the trailer"), std::string::npos) << all;
  for (int level = 0; level < 6; ++level) EXPECT_GE(s.getInt(keys::compose(keys::Star, level)), 1) << level;
  EXPECT_EQ(s.getInt(keys::LevelNum), 7);
  // Riders boarded and paid on the route.
  EXPECT_NE(all.find("passengers boarded at stop 1"), std::string::npos) << all;
  EXPECT_NE(all.find("passengers got off at stop 2 and paid Rp. "), std::string::npos) << all;
  // The second bus, bought on the way back from what the drive and the lots paid.
  EXPECT_EQ(s.getInt(keys::compose(keys::Car, 1)), keys::kYes);
  EXPECT_EQ(s.getInt(keys::CarID), 1);
  std::size_t bought = all.find("bought bus 2 from what was earned");
  EXPECT_NE(bought, std::string::npos) << all;
  EXPECT_GT(bought, all.find("parking level 6 parked")) << all;
  EXPECT_EQ(p.t.runtime().activeSceneName(), "Garage");
  EXPECT_EQ(p.t.runtime().log().count(LogLevel::Error), 0) << all;
}

// What the bot earns a minute against the garage's prices: a player who plays as well affords the
// second bus within about a quarter of an hour of play, and everything within a few hours.
TEST_F(Tour, EarningsPayForTheSecondBusSoonAndForEverythingInAFewHours) {
  Played& p = played();
  const app::Bot::Earning& route = p.bot->route();
  const app::Bot::Earning& parking = p.bot->parking();
  // Each way of playing pays.
  EXPECT_GT(route.perMinute(), 150) << p.timeline;
  EXPECT_GT(parking.perMinute(), 150) << p.timeline;
  // The route as the bot drives it when its plan fits the road (about 280): one that loses time
  // round the stops (a stop's approach split across the road's sections) earns about 230.
  EXPECT_GT(route.perMinute(), 260) << p.timeline;
  float perMinute = (route.rupiah + parking.rupiah) * 60.0f / (route.seconds + parking.seconds);

  test::TestScene garage;
  ASSERT_TRUE(garage.runtime().loadSceneNow("Garage"));
  auto* start = garage.scene().findObjectOfType<MainUtility>();
  auto* buses = garage.scene().findObjectOfType<VehicleSelect>();
  auto* shop = garage.scene().findObjectOfType<T_Shop>();
  auto* upgrades = garage.scene().findObjectOfType<UpgradeSystem>();
  ASSERT_TRUE(start && buses && shop && upgrades);
  ASSERT_GE(buses->Values.size(), 2u);
  auto sum = [](const std::vector<int>& v, std::size_t n = SIZE_MAX) {
    return std::accumulate(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(n, v.size())), 0LL);
  };
  // Every bus with every upgrade level, and each part once.
  long long upgradesPerBus = sum(upgrades->enginePrice, 10) + sum(upgrades->speedPrice, 10) + sum(upgrades->brakePrice, 10);
  long long parts = 0;
  for (const std::vector<int>* list : {&shop->ringPrice, &shop->mirrorPrice, &shop->spoilerPrice, &shop->tiresPrice,
                                       &shop->wingPrice, &shop->tamengPrice, &shop->paketPrice, &shop->kepetPrice,
                                       &shop->spionPrice, &shop->bonekaPrice})
    parts += sum(*list);
  long long everything =
      sum(buses->Values) + upgradesPerBus * static_cast<long long>(buses->Values.size()) + parts;

  float secondBus = (buses->Values[1] - start->startingScore) / perMinute;
  float hours = static_cast<float>(everything) / perMinute / 60;
  EXPECT_GT(secondBus, 5) << "minutes: the second bus is something to earn";
  EXPECT_LE(secondBus, 15) << "minutes";
  EXPECT_GE(hours, 1.5f);
  EXPECT_LE(hours, 6);
}

// Lap after lap on the drive: every stop is pulled out of (the controls vanish at a stop with the
// wheel held over, and it stays held until tapped again), and the night passes on the road.
TEST_F(Tour, TheBotDrivesOnRoundTheLoopThroughTheNight) {
  test::TestScene t;
  t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
  std::string all;
  app::Bot::Options options;
  options.keepDriving = true;
  app::Bot bot(options, [&](const std::string& line) { all += line + "\n"; });
  ASSERT_TRUE(t.runtime().loadSceneNow("Day_Scene"));
  // The bot takes over on the third frame, as in the frame benchmarks.
  t.runtime().run(2);
  t.runtime().setInputFeed([&bot](engine::Runtime& rt) { bot.act(rt); });
  for (int i = 0; i < 60 * 500 && all.find("round 2") == std::string::npos; ++i) t.runtime().step();
  EXPECT_NE(all.find("night: "), std::string::npos) << all;
  EXPECT_NE(all.find("sets out on round 2 of the loop"), std::string::npos) << all;
  EXPECT_EQ(t.runtime().activeSceneName(), "Day_Scene");
}

}  // namespace
}  // namespace bus
