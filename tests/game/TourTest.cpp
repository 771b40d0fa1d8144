#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Bot.h"
#include "engine/physics/BulletPhysics.h"
#include "state/StoredKeys.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// The bot plays from the profile screen through the garage, one run along the route and all six
// parking levels (the last couples its trailer first), on Bullet and a fresh store, acting only
// through the input stream.
TEST(Tour, TheBotReachesEveryGoalAndTheStoreShowsIt) {
  test::TestScene t;
  t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
  std::vector<std::string> timeline;
  app::Bot::Options options;
  options.wholeDay = false;
  app::Bot bot(options, [&](const std::string& line) { timeline.push_back(line); });
  t.runtime().setInputFeed([&bot](engine::Runtime& rt) { bot.act(rt); });
  ASSERT_TRUE(t.runtime().loadSceneNow("Profile"));
  for (int i = 0; i < 60 * 900 && !bot.finished(); ++i) t.runtime().step();

  std::string all;
  for (const std::string& l : timeline) all += l + "\n";
  for (const app::Bot::Stage& s : bot.stages()) EXPECT_TRUE(s.reached) << s.name << "\n" << all;
  ASSERT_TRUE(bot.finished()) << all;

  const KeyValueStore& s = t.store();
  EXPECT_EQ(s.getString(keys::PlayerName), "Ana");
  EXPECT_EQ(s.getInt(keys::compose(keys::Car, 1)), keys::kYes);
  EXPECT_EQ(s.getInt(keys::CarID), 1);
  EXPECT_EQ(s.getInt(keys::compose(keys::CarColor, 1)), 4);
  EXPECT_GE(s.getInt(keys::compose(keys::Engine, 1)), 1);
  EXPECT_NE(all.find("couples the trailer"), std::string::npos) << all;
  for (int level = 0; level < 6; ++level) EXPECT_GE(s.getInt(keys::compose(keys::Star, level)), 1) << level;
  EXPECT_EQ(s.getInt(keys::LevelNum), 7);
  EXPECT_EQ(t.runtime().activeSceneName(), "Garage");
  EXPECT_EQ(t.runtime().log().count(LogLevel::Error), 0) << all;
}

// Lap after lap on the drive: every stop is pulled out of (the controls vanish at a stop with the
// wheel held over, and it stays held until tapped again), and the night passes on the road.
TEST(Tour, TheBotDrivesOnRoundTheLoopThroughTheNight) {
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
