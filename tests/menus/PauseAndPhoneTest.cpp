/*
 * Runs the pause menu, main menu and phone clock in small scenes and checks what they show. Scenes
 * writes a driving scene and a garage as JSON into a temporary folder, and Drive starts a runtime
 * on that folder and loads the driving scene, so retry and exit go through real scene changes. The
 * main menu test reuses the folder but adds its components by hand; the phone clock test needs no
 * files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "menus/MainMenu.h"
#include "menus/PauseMen.h"
#include "menus/PhoneMenu.h"
#include "menus/PhoneTime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/widgets/Text.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// A driving scene with its pause menu, and the garage to leave to.
struct Scenes {
  // The running test's name keeps tests apart. current_test_info() is null outside a running test,
  // so a Scenes must be made inside a test body.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("menus-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  explicit Scenes(const char* controllType = "Keyboard") {
    std::filesystem::create_directories(dir);
    // The raw string is cut in two to splice controllType between its quotes. Pause, Fade and
    // Loading start hidden and Controls starts shown.
    write("Drive", std::string(R"({"objects": [
      {"name": "Input", "components": [{"InputSystem": {"controllType": ")") +
                       controllType + R"("}}, {"PauseMen": {
        "PauseMenu": {"ref": "Canvas/Pause"}, "mobileControlls": {"ref": "Canvas/Controls"},
        "startFade": {"ref": "Canvas/Fade"}, "LoadingText": {"ref": "Canvas/Loading"}}}]},
      {"name": "Canvas", "children": [
        {"name": "Pause", "active": false}, {"name": "Controls"}, {"name": "Fade", "active": false},
        {"name": "Loading", "active": false, "components": [{"Text": {}}]}]}]})");
    write("Garage", R"({"objects": [{"name": "Gate"}]})");
  }
  ~Scenes() { std::filesystem::remove_all(dir); }
  void write(const std::string& name, const std::string& doc) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // scene load reads it.
    std::ofstream(dir / (name + ".json")) << doc;
  }
  engine::RuntimeOptions options() const {
    engine::RuntimeOptions o;
    o.sceneFolder = dir;
    return o;
  }
};

struct Drive {
  // Declared before t, so it is built first for options() and destroyed last: the folder outlives
  // the runtime that loads from it.
  Scenes files;
  test::TestScene t;
  explicit Drive(const char* controllType = "Keyboard") : files(controllType), t(nullptr, files.options()) {
    EXPECT_TRUE(t.runtime().loadSceneNow("Drive"));
  }
  // Looked up afresh on each call, so after a retry it gives the reloaded scene's menu. The garage
  // has no Input object, so do not call it there.
  PauseMen& pause() { return *t.scene().find("Input")->getComponent<PauseMen>(); }
  // Under the canvas, shown or hidden.
  GameObject& ui(const char* path) { return t.scene().find("Canvas")->transform().find(path)->gameObject(); }
  bool shown(const char* path) { return ui(path).activeSelf(); }
  // Counts 60 frames to the second. The added half rounds to the nearest frame: 3.1 s gives about
  // 186.5, cut to 186.
  void seconds(float s) { t.step(static_cast<int>(s * 60 + 0.5f)); }
};

TEST(PauseMen, EscapeAndThePauseButtonDoNothingUntilTheStartFadeHasEnded) {
  Drive d;
  d.t.time().timeScale = 0.5f;  // left slow by the scene before
  d.t.step();
  EXPECT_TRUE(d.shown("Fade"));
  EXPECT_EQ(d.t.time().timeScale, 1);
  d.seconds(1);
  d.t.tap(Key::Escape);
  d.pause().Pause();
  EXPECT_FALSE(d.shown("Pause"));
  EXPECT_EQ(d.t.time().timeScale, 1);
  EXPECT_FALSE(d.pause().started);

  // With the second already run this passes 3 s in all, so the fade has to end between the two
  // checks.
  d.seconds(2.1f);
  EXPECT_TRUE(d.pause().started);
  EXPECT_FALSE(d.shown("Fade"));
  d.t.tap(Key::Escape);
  EXPECT_TRUE(d.shown("Pause"));
  EXPECT_EQ(d.t.time().timeScale, 0);
}

TEST(PauseMen, ResumeBringsTheOnScreenControlsBackOnlyForTouchDriving) {
  for (const char* type : {"Keyboard", "Mobile"}) {
    SCOPED_TRACE(type);
    const bool mobile = std::string(type) == "Mobile";
    Drive d(type);
    EXPECT_EQ(d.shown("Controls"), mobile) << "hidden at creation for the keyboard";
    d.seconds(3.1f);
    d.pause().Pause();
    // Hidden after Pause, so only Resume can account for the controls being shown again.
    d.ui("Controls").setActive(false);
    d.pause().Resume();
    EXPECT_EQ(d.shown("Controls"), mobile);
    EXPECT_FALSE(d.shown("Pause"));
    EXPECT_EQ(d.t.time().timeScale, 1);
  }
}

TEST(PauseMen, ResumeLeavesControlsHiddenThatWereHiddenBeforeThePause) {
  Drive d("Mobile");
  d.seconds(3.1f);
  d.ui("Controls").setActive(false);  // a finished level's menu took them
  d.pause().Pause();
  d.pause().Resume();
  EXPECT_FALSE(d.shown("Controls"));
  EXPECT_FALSE(d.shown("Pause"));
  EXPECT_EQ(d.t.time().timeScale, 1);

  // Only that pause: a later resume without one brings them back as before.
  d.pause().Resume();
  EXPECT_TRUE(d.shown("Controls"));
}

TEST(PauseMen, RetryReloadsThisSceneAndExitGoesToTheGarageAtNormalSpeed) {
  for (bool retry : {true, false}) {
    SCOPED_TRACE(retry);
    Drive d;
    d.seconds(3.1f);
    d.pause().Pause();
    // Read before the next step, while the scene that owns the label is still loaded.
    Text& loading = *d.ui("Loading").getComponent<Text>();
    if (retry)
      d.pause().Retry();
    else
      d.pause().Exit();
    EXPECT_EQ(loading.text, "Please Wait...");
    EXPECT_EQ(loading.gameObject().activeSelf(), !retry);
    EXPECT_EQ(d.shown("Pause"), !retry) << "the exit leaves the panel to the loading text";
    EXPECT_EQ(d.t.time().timeScale, 1);
    d.t.step(2);
    EXPECT_EQ(d.t.runtime().activeSceneName(), retry ? "Drive" : "Garage");
    if (retry) {
      EXPECT_FALSE(d.pause().started) << "a fresh start fade";
    }
  }
}

TEST(MainMenu, LoadsBehindTheLoadingScreenOrQuits) {
  Scenes files;
  test::TestScene t(nullptr, files.options());
  GameObject& loading = t.object("Loading");
  loading.setActive(false);
  auto& menu = t.object("Menu").addComponent<MainMenu>();
  auto& phone = t.object("Phone").addComponent<PhoneMenu>();
  menu.Loading = loading;
  t.step();
  phone.ToggleObject(&loading);
  EXPECT_TRUE(loading.activeSelf());
  phone.ToggleObject(&loading);
  EXPECT_FALSE(loading.activeSelf());
  menu.Exit();
  EXPECT_TRUE(t.app()->quitRequested());
  menu.LoadLevel("Garage");
  EXPECT_TRUE(loading.activeSelf());
  t.step(2);
  EXPECT_EQ(t.runtime().activeSceneName(), "Garage");
}

TEST(PhoneTime, ShowsTheClockWithoutLeadingZerosAndTodayAtMidnight) {
  // Times are given as year, month, day, hour, minute, second. 9:05:59 gives "9 : 5" with its
  // seconds dropped, and 14:07:30 still gives a date ending in 00:00:00.
  struct Case {
    LocalDateTime now;
    const char* clock;
    const char* date;
  } cases[] = {
      {{2026, 6, 1, 14, 7, 30}, "14 : 7", "06/01/2026 00:00:00"},
      {{2026, 12, 31, 0, 0, 0}, "0 : 0", "12/31/2026 00:00:00"},
      {{2027, 1, 9, 9, 5, 59}, "9 : 5", "01/09/2027 00:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PhoneTime::clockText(c.now), c.clock);
    EXPECT_EQ(PhoneTime::dateText(c.now), c.date);
  }
  test::TestScene t;
  auto& phone = t.object("Phone").addComponent<PhoneTime>();
  phone.timeTXT = t.object("Time").addComponent<Text>();
  phone.dateTXT = t.object("Date").addComponent<Text>();
  t.step();
  EXPECT_EQ(phone.timeTXT->text, PhoneTime::clockText(t.time().now));
  EXPECT_EQ(phone.dateTXT->text, PhoneTime::dateText(t.time().now));
}

}  // namespace
}  // namespace bus
