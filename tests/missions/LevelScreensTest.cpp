/*
 * These tests drive the level screens' components (LevelLoader, Success, LevelSelect and
 * Statistics) in a simulated scene and read the results from the store, the active flags and the
 * label texts. Stored values carry the state from one screen to the next: a button writes LevelID,
 * and the layout shown after the following scene load depends on it. So the tests fill the store
 * before the step that starts a component, and step again after each button that changes the
 * scene. Some tests load small scene files written to a temporary folder, others wire up the
 * components in code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/AdManager1.h"
#include "engine/ads/SimulatedAds.h"
#include "menus/PauseMen.h"
#include "missions/LevelLoader.h"
#include "missions/LevelSelect.h"
#include "missions/ParkingManager.h"
#include "missions/Statistics.h"
#include "missions/Success.h"
#include "platform/Time.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "support/TestScene.h"

namespace bus {
namespace {

/// A folder of small scene files: a level scene with three layouts and a result menu, and a garage.
struct SceneFolder {
  // The folder name holds the test's name, so tests of one run don't overwrite each other's files.
  // name() leaves out the suite, so two tests with the same name in different suites would share a
  // folder.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("missions-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  SceneFolder() {
    std::filesystem::create_directories(dir);
    // The runtime finds a scene by its file name without ".json". Hint starts inactive so that the
    // first press of the helper button has something to switch on, and garageName names the second
    // file, which is where Exit must lead.
    write("Lot", R"({"objects": [
      {"name": "Layouts", "components": [{"LevelLoader": {"Levels": [
        {"ref": "Layouts/L0"}, {"ref": "Layouts/L1"}, {"ref": "Layouts/L2"}]}}],
       "children": [{"name": "L0"}, {"name": "L1"}, {"name": "L2"}]},
      {"name": "Referee", "tag": "Manager", "components": [{"ParkingManager": {"Helper": {"ref": "Hint"}}}]},
      {"name": "Hint", "active": false},
      {"name": "Menu", "components": [{"Success": {"LoadingTXT": {"ref": "Menu/Loading"}, "garageName": "Yard"}}],
       "children": [{"name": "Loading", "components": [{"Text": {}}]}]}]})");
    write("Yard", R"({"objects": [{"name": "Gate"}]})");
  }
  // The tests declare the folder before their TestScene, so it is destroyed last and the files
  // stay on disk as long as the scene lives.
  ~SceneFolder() { std::filesystem::remove_all(dir); }
  void write(const std::string& name, const std::string& doc) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before any scene load reads it.
    std::ofstream(dir / (name + ".json")) << doc;
  }
  engine::RuntimeOptions options() const {
    engine::RuntimeOptions o;
    o.sceneFolder = dir;
    return o;
  }
};

// Gives one digit per layout, "1" for active, in the order L0 to L2, so "001" means that the last
// one alone is shown. A missing layout also counts as "0", and just the layout's own flag is read,
// not its parents'.
std::string layoutShown(test::TestScene& t) {
  std::string s;
  GameObject* layouts = t.scene().find("Layouts");
  for (const char* name : {"L0", "L1", "L2"}) {
    Transform* child = layouts ? layouts->transform().find(name) : nullptr;
    s += child && child->gameObject().activeSelf() ? "1" : "0";
  }
  return s;
}

TEST(LevelLoader, ShowsTheStoredLayoutAndTheLastOnePastTheEnd) {
  SceneFolder f;
  // The scene lists three layouts, so 0 to 2 are real indices. 3 and 40 lie past the end and both
  // settle on the last layout, while -1 shows none at all.
  struct Case {
    int level;
    const char* shown;
  } cases[] = {{0, "100"}, {2, "001"}, {3, "001"}, {40, "001"}, {-1, "000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    test::TestScene t(nullptr, f.options());
    t.store().setInt("LevelID", c.level);
    ASSERT_TRUE(t.runtime().loadSceneNow("Lot"));
    t.step();
    EXPECT_EQ(layoutShown(t), c.shown);
  }
}

// Looks the menu up anew on each call, because a reference taken before a scene load must not be
// used after it. The menu has to exist in the current scene, as the pointers are not checked.
SceneComponent& successIn(test::TestScene& t) { return *t.scene().find("Menu")->getComponent<Success>(); }

TEST(Success, ContinueRetryAndExitLeaveTheLevel) {
  SceneFolder f;
  test::TestScene t(nullptr, f.options());
  t.object("Ads").addComponent<AdManager1>();
  // Each recorded load of the interstitial kind adds 1 and other kinds add 0, since the comparison
  // is a bool added to an int.
  auto interstitialsAskedFor = [&t] {
    int n = 0;
    for (const auto& l : t.runtime().ads().loads()) n += l.kind == engine::AdKind::Interstitial;
    return n;
  };
  t.store().setInt("LevelID", 1);
  ASSERT_TRUE(t.runtime().loadSceneNow("Lot"));
  t.step();
  // A baseline, taken because the ad manager may already have asked for ads while the scene was
  // starting. The later checks count from here.
  int asked = interstitialsAskedFor();
  auto& menu = static_cast<Success&>(successIn(t));
  menu.Continue();
  // Nothing has loaded yet, so each way out asks for a fresh interstitial.
  EXPECT_EQ(interstitialsAskedFor(), asked + 1);
  // Both checks run before the next step: the loading text and the new LevelID are set within
  // Continue itself, while the new scene is looked at only after stepping.
  EXPECT_EQ(t.scene().find("Menu/Loading")->getComponent<Text>()->text, "Loading...");
  EXPECT_EQ(t.store().getInt("LevelID"), 2);
  t.step(2);
  EXPECT_EQ(layoutShown(t), "001");
  // Past the last level the level scene still comes up, on the last layout.
  static_cast<Success&>(successIn(t)).Continue();
  t.step(2);
  // LevelID goes on from 2 to 3 although the last layout has index 2. The loader, not the stored
  // number, keeps the display within range.
  EXPECT_EQ(t.store().getInt("LevelID"), 3);
  EXPECT_EQ(layoutShown(t), "001");

  // Retry loads the same scene again and must leave LevelID at 3.
  static_cast<Success&>(successIn(t)).Retry();
  t.step(2);
  EXPECT_EQ(t.store().getInt("LevelID"), 3);
  EXPECT_EQ(t.runtime().activeSceneName(), "Lot");

  static_cast<Success&>(successIn(t)).Exit();
  t.step(2);
  EXPECT_EQ(t.runtime().activeSceneName(), "Yard");
  // Two Continues, one Retry and one Exit make four requests. The scene loads between them must
  // not add any of their own.
  EXPECT_EQ(interstitialsAskedFor(), asked + 4);
}

TEST(Success, ActiveHelperTogglesTheRefereesHelper) {
  SceneFolder f;
  test::TestScene t(nullptr, f.options());
  ASSERT_TRUE(t.runtime().loadSceneNow("Lot"));
  t.step();
  auto& menu = static_cast<Success&>(successIn(t));
  // The hint is inactive at this point, so it is picked out of the scene's roots by name, whatever
  // its active flag.
  GameObject* found = nullptr;
  for (GameObject* r : t.scene().roots())
    if (r->name() == "Hint") found = r;
  ASSERT_NE(found, nullptr);
  GameObject& hint = *found;
  menu.ActiveHelper();
  EXPECT_TRUE(hint.activeSelf());
  menu.ActiveHelper();
  EXPECT_FALSE(hint.activeSelf());
  // With the referee gone (the level failed by collisions) the button does nothing.
  t.scene().destroyImmediate(*t.scene().find("Referee")->getComponent<ParkingManager>());
  // The hint is off before this press, so a toggle that still worked would switch it on and fail
  // the check below.
  menu.ActiveHelper();
  EXPECT_FALSE(hint.activeSelf());
}

// A level list of three levels wired in code. The member order matters: t comes first because the
// other members are created in it. Starting is left to begin(), so that a test can still change
// the store or the lists beforehand.
struct LevelList {
  test::TestScene t;
  LevelSelect& list;
  GameObject* locks[3];
  // Indexed by level first and star second, both from 0.
  GameObject* stars[3][3];
  Text* times[3];
  GameObject& dialog = t.object("Dialog");

  explicit LevelList(int levelNum, bool inGarage = true)
      : list(t.object("List").addComponent<LevelSelect>()) {
    t.store().setInt("LevelNum", levelNum);
    dialog.setActive(false);
    // The entries are pushed in level order because their position in each list is the level they
    // stand for.
    for (int i = 0; i < 3; ++i) {
      locks[i] = &t.object("Lock" + std::to_string(i));
      list.Locks.push_back(*locks[i]);
      times[i] = &t.object("Time" + std::to_string(i)).addComponent<Text>();
      list.bestTime.push_back(*times[i]);
      for (int s = 0; s < 3; ++s) stars[i][s] = &t.object("Star" + std::to_string(i) + std::to_string(s));
      list.star1Level.push_back(*stars[i][0]);
      list.star2Level.push_back(*stars[i][1]);
      list.star3Level.push_back(*stars[i][2]);
    }
    list.selectDialog = dialog;
    list.inGarage = inGarage;
  }
  void begin() { t.step(); }
  std::string locked() const {
    std::string s;
    for (GameObject* l : locks) s += l->activeSelf() ? "1" : "0";
    return s;
  }
  // Reads the fixture's own array rather than the component's lists, so a star that a test has
  // taken off a list can still be checked.
  std::string starsOf(int level) const {
    std::string s;
    for (GameObject* o : stars[level]) s += o->activeSelf() ? "1" : "0";
    return s;
  }
};

TEST(LevelSelect, OnlyUnlockedLevelsCanBeChosen) {
  // With LevelNum at 1 just level 0 is open, hence the locks "011".
  LevelList l(1);
  l.begin();
  EXPECT_EQ(l.locked(), "011");
  l.list.SelectLevel(1);
  EXPECT_FALSE(l.dialog.activeSelf());
  // A refused choice leaves tempID alone as well as keeping the dialog shut.
  EXPECT_EQ(l.list.tempID, 0);
  l.list.SelectLevel(0);
  EXPECT_TRUE(l.dialog.activeSelf());
}

TEST(LevelSelect, ShowsBestTimesAndStarsOfEveryListedLevel) {
  // LevelNum may exceed the number of listed levels: at 5 all three locks open.
  LevelList l(5);
  l.t.store().setFloat("Minutes0", 1);
  // Seconds are cut, not rounded: 5.7 shows as "05". Level 1 has no stored time and shows "00:00".
  l.t.store().setFloat("Seconds0", 5.7f);
  l.t.store().setInt("Star0", 2);
  l.t.store().setInt("Star1", 3);
  l.t.store().setInt("Star2", 9);  // not a star count: left as it was
  l.list.star1Level.pop_back();    // a missing star display is skipped
  l.begin();
  EXPECT_EQ(l.locked(), "000");
  EXPECT_EQ(l.times[0]->text, "01:05");
  EXPECT_EQ(l.times[1]->text, "00:00");
  EXPECT_EQ(l.starsOf(0), "110");
  EXPECT_EQ(l.starsOf(1), "111");
  EXPECT_EQ(l.starsOf(2), "111");
  l.t.store().setInt("Star1", 0);
  l.t.store().setInt("Star2", 1);
  // Called directly to redraw from the changed store. Level 1 goes from three stars to none, which
  // shows that stars are also switched off and not just on.
  l.list.onBegin();
  EXPECT_EQ(l.starsOf(1), "000");
  EXPECT_EQ(l.starsOf(2), "100") << "level 2's first star is not listed and stays as it was";
}

TEST(LevelSelect, StartingALevelStoresItAndLoadsTheLevelScene) {
  SceneFolder f;
  // The first pass starts from the garage and the second from inside a level. The two differ in
  // what happens to the paused game.
  for (bool inGarage : {true, false}) {
    SCOPED_TRACE(inGarage);
    test::TestScene t(nullptr, f.options());
    ASSERT_TRUE(t.runtime().loadSceneNow(inGarage ? "Yard" : "Lot"));
    // Three open levels, so that index 2, the one chosen below, is allowed.
    t.store().setInt("LevelNum", 3);
    // The list sits inside the level's pause menu, whose Resume restarts the game.
    GameObject& menus = t.object("Menus");
    auto& pause = menus.addComponent<PauseMen>();
    GameObject& panel = t.object("PausePanel");
    pause.PauseMenu = panel;
    auto& list = t.object("List", &menus).addComponent<LevelSelect>();
    list.inGarage = inGarage;
    list.levelName = "Lot";
    GameObject& loading = t.object("Loading");
    loading.setActive(false);
    list.loading = loading;
    t.step();
    t.time().timeScale = 0;  // paused
    list.SelectLevel(2);
    // LevelID has to be stored before the level scene starts, since the loader there picks its
    // layout by it. The "001" at the end shows that it arrived.
    list.SelectLevelNow();
    EXPECT_TRUE(loading.activeSelf());
    EXPECT_EQ(t.store().getInt("LevelID"), 2);
    EXPECT_EQ(t.time().timeScale, inGarage ? 0 : 1);
    EXPECT_EQ(panel.activeSelf(), inGarage) << "the pause panel closes only when leaving a level";
    // The garage pass leaves the time scale at 0, so it is set by hand to let both passes go on
    // with time running.
    t.time().timeScale = 1;
    t.step(2);
    EXPECT_EQ(t.runtime().activeSceneName(), "Lot");
    EXPECT_EQ(layoutShown(t), "001");
  }
}

TEST(Statistics, FillsThePanelAndHoldsExperienceWithinTheBar) {
  // The bar ends at 100, so 250 is held to 100 and -5 to 0. The label must show the held value
  // too, not the stored one.
  struct Case {
    int xp;
    const char* text;
  } cases[] = {{40, "40"}, {250, "100"}, {-5, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xp);
    test::TestScene t;
    t.store().setInt("TotalPassed", 4);
    t.store().setInt("TotalFailed", 2);
    t.store().setInt("PassedLevels", 3);
    t.store().setInt("TotalCollisions", 11);
    t.store().setInt("rp", 1500);
    // No label is expected to show 7, so a total score read from Coins instead of rp would fail.
    t.store().setInt("Coins", 7);
    t.store().setInt("LevelXP", c.xp);
    GameObject& panel = t.object("Panel");
    // The panel stays inactive while the fields are wired, so the component starts with its labels
    // and bar in place once the panel is switched on.
    panel.setActive(false);
    auto& stats = panel.addComponent<Statistics>();
    Text* labels[6];
    for (int i = 0; i < 6; ++i) labels[i] = &t.object("L" + std::to_string(i)).addComponent<Text>();
    stats.TotalPassed = *labels[0];
    stats.TotalFailed = *labels[1];
    stats.PassedLevels = *labels[2];
    stats.TotalCollisions = *labels[3];
    stats.TotalScores = *labels[4];
    stats.levelXpTXT = *labels[5];
    auto& bar = t.object("Bar").addComponent<Slider>();
    bar.maxValue = 100;
    stats.levelXP = bar;
    panel.setActive(true);
    t.step();
    EXPECT_EQ(labels[0]->text, "4");
    EXPECT_EQ(labels[1]->text, "2");
    EXPECT_EQ(labels[2]->text, "3");
    EXPECT_EQ(labels[3]->text, "11");
    EXPECT_EQ(labels[4]->text, "1500 $");
    EXPECT_EQ(labels[5]->text, c.text);
    EXPECT_EQ(bar.value, std::stof(c.text));
  }
}

}  // namespace
}  // namespace bus
