/*
 * Tests what MainUtility does to the key-value store, the window and its target objects, and how
 * stored keys are composed. Each MainUtility test builds a TestScene, adds the component to an
 * object and then reads the effects back from the scene's store, app and log. A fresh scene starts
 * with an empty store, so the first MainUtility in it goes through the first run.
 */
#include <gtest/gtest.h>

#include <set>

#include "state/MainUtility.h"
#include "state/StoredKeys.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// A set, so that comparing it finds both missing and surplus keys, whatever order the store lists
// them in.
std::set<std::string> keysOf(const KeyValueStore& s) {
  std::set<std::string> out;
  for (const auto& e : s.entries()) out.insert(e.key);
  return out;
}

// The nine keys without a vehicle number in front; the free items add 10 vehicles times 3 stems,
// which makes 39 keys on a first run.
const std::set<std::string> kFirstRunInts = {"FirstRun",  "LevelNum",  "AmbientSound", "Sea",    "Car0",
                                             "CarColor0", "CarColor1", "rp",           "LevelXP"};

TEST(MainUtility, FirstRunWritesExactlyTheFirstRunValues) {
  test::TestScene t;
  t.object("Main").addComponent<MainUtility>();
  auto& s = t.store();
  std::set<std::string> expected = kFirstRunInts;
  for (int v = 0; v <= 9; ++v)
    for (const char* stem : {"Ring", "Spoiler", "Mirror"}) {
      // Runs from "0Ring0" to "9Mirror0".
      std::string key = keys::compose(v, stem, 0);
      expected.insert(key);
      EXPECT_EQ(s.getInt(key), 3) << key;
    }
  EXPECT_EQ(keysOf(s), expected);
  EXPECT_EQ(s.getInt("rp"), 1400);
  EXPECT_EQ(s.getInt("LevelNum"), 1);
  EXPECT_EQ(s.getInt("LevelXP"), 1);
  EXPECT_EQ(s.getInt("CarColor0"), 0);
  EXPECT_EQ(s.getInt("CarColor1"), 3);
  for (const char* flag : {"FirstRun", "AmbientSound", "Sea", "Car0"}) EXPECT_EQ(s.getInt(flag), 3) << flag;
  EXPECT_FALSE(s.hasKey("10Ring0")) << "only vehicles 0 to 9 get the free items";
  EXPECT_EQ(t.app()->screenWidth(), 1280);
  EXPECT_EQ(t.app()->screenHeight(), 720);
  EXPECT_TRUE(t.app()->fullScreen());
}

TEST(MainUtility, LaterCreationsChangeNoKeyButSetTheResolution) {
  test::TestScene t;
  t.object("First").addComponent<MainUtility>();
  t.store().setInt("rp", 5);
  // A repeated first run would bring this key back and change the entry count.
  t.store().deleteKey("Sea");
  auto before = t.store().entries();
  GameObject& o = t.object("Second");
  // Kept inactive while the fields are set, so that the values are in place when setActive(true)
  // lets the component start.
  o.setActive(false);
  auto& m = o.addComponent<MainUtility>();
  m.xx = 900;
  m.yy = 506;
  m.startingScore = 99;
  o.setActive(true);
  EXPECT_EQ(t.store().getInt("rp"), 5);
  EXPECT_EQ(t.store().entries().size(), before.size());
  EXPECT_EQ(t.app()->screenHeight(), 506);
}

TEST(MainUtility, DebugKeysAddMoneyClearTheStoreAndToggleTheExitMenu) {
  test::TestScene t;
  GameObject& menu = t.object("ExitMenu");
  menu.setActive(false);
  GameObject& main = t.object("Main");
  main.addComponent<MainUtility>().exitMenu = &menu;
  t.step();
  t.tap(Key::E);
  EXPECT_EQ(t.store().getInt("rp"), 1400 + 14000);
  t.tap(Key::Escape);
  EXPECT_TRUE(menu.activeSelf());
  t.tap(Key::Escape);
  EXPECT_FALSE(menu.activeSelf());
  t.tap(Key::H);
  EXPECT_TRUE(t.store().entries().empty());
  EXPECT_TRUE(t.log().contains("All stored keys deleted"));
  // A cleared store is a first run again for the next MainUtility.
  t.object("Again").addComponent<MainUtility>();
  EXPECT_EQ(t.store().getInt("rp"), 1400);
  // 9 plain keys and 30 free items, the same as after the very first run.
  EXPECT_EQ(t.store().entries().size(), kFirstRunInts.size() + 30);
}

TEST(MainUtility, ButtonOperationsActOnTheirTargetAndIgnoreAMissingOne) {
  test::TestScene t;
  GameObject& loading = t.object("Loading");
  loading.setActive(false);
  auto& m = t.object("Main").addComponent<MainUtility>();
  m.Loading = &loading;
  GameObject& panel = t.object("Panel");
  m.SetFalse(&panel);
  EXPECT_FALSE(panel.activeSelf());
  m.SetTrue(&panel);
  EXPECT_TRUE(panel.activeSelf());
  m.ToggleObject(&panel);
  EXPECT_FALSE(panel.activeSelf());
  // There is nothing to check after these three calls; the test passes if they return without a
  // crash.
  m.SetTrue(nullptr);
  m.SetFalse(nullptr);
  m.ToggleObject(nullptr);
  m.OpenURL("https://example.com/privacy");
  EXPECT_EQ(t.app()->openedUrls(), std::vector<std::string>{"https://example.com/privacy"});
  m.LoadLevel("Start");
  EXPECT_TRUE(loading.activeSelf());
  // The loading object is shown at once, while the new scene's name is looked at only after
  // stepping.
  t.step(2);
  EXPECT_EQ(t.runtime().activeSceneName(), "Start");
  // A second scene keeps the quit request apart from the level change above.
  test::TestScene u;
  u.object("Main").addComponent<MainUtility>().Exit();
  EXPECT_TRUE(u.app()->quitRequested());
}

TEST(StoredKeys, ComposeWithoutSeparators) {
  EXPECT_EQ(keys::compose(1, "Ring", 12), "1Ring12");
  EXPECT_EQ(keys::compose(11, "Ring", 2), "11Ring2");
  EXPECT_EQ(keys::compose(2, "RingID"), "2RingID");
  EXPECT_EQ(keys::compose("Car", 10), "Car10");
}

}  // namespace
}  // namespace bus
