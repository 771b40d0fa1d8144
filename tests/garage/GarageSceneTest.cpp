/*
 * Plays the Garage, Profile and Shop scene files without a display and checks the decoding of
 * picture files. In the long test a script presses buttons at given frames, and the purchases,
 * paint and upgrades are then read from the key-value store, which also carries them into the
 * driving scene. The picture tests use a HeadlessApp whose storage root is a temporary folder, so
 * that device paths lead to files the test has written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/SceneLoader.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/headless/InputScript.h"
#include "garage/ColorLoader.h"
#include "garage/GarageTestSupport.h"
#include "garage/NeonColorLoader.h"
#include "garage/T_Shop.h"
#include "garage/UpgradeSystem.h"
#include "garage/VehicleSelect.h"
#include "platform/widgets/Text.h"

namespace bus {
namespace {

namespace fs = std::filesystem;

Json readScene(const std::string& name) {
  Json doc;
  std::string error;
  // EXPECT_TRUE rather than ASSERT_TRUE, since the latter cannot be used in a function that
  // returns a value; after a failed read the test is marked failed and goes on with doc as it
  // stands.
  EXPECT_TRUE(
      engine::SceneLoader::readFile(fs::path(BUSGAME_SOURCE_DIR) / "scenes" / (name + ".json"), doc, error))
      << error;
  return doc;
}

TEST(GarageScenes, LoadAndRunWithoutErrors) {
  for (const char* name : {"Garage", "Profile", "Shop"}) {
    SCOPED_TRACE(name);
    test::TestScene t;
    ASSERT_TRUE(t.runtime().loadSceneNow(name));
    t.step(30);
    EXPECT_EQ(t.log().count(LogLevel::Error), 0u);
    EXPECT_EQ(t.log().count(LogLevel::Warning), 0u);
    // The counts above say how many messages there were; this loop adds their wording to the
    // failure.
    for (const auto& e : t.log().entries())
      if (e.level >= LogLevel::Warning) ADD_FAILURE() << e.message;
  }
}

TEST(GarageScenes, PlayerBuysFitsPaintsUpgradesAndDrivesOff) {
  test::TestScene t;
  engine::InputScript script;
  std::string error;
  // Each line gives a frame, an action and an object path. The order matters: the second bus is
  // bought before it is customised, and Item0 of the dolls is not owned yet, so touching it at
  // frame 12 opens the shop window whose Buy is pressed at 13.
  ASSERT_TRUE(engine::InputScript::parse(R"(
    5 press Canvas/SelectButtons/Next
    6 press Canvas/MainMenu/Buy
    8 press Canvas/MainMenu/Customize
    10 press Canvas/CustomizeMenu/Paint/Body4
    11 press Canvas/CustomizeMenu/Paint/Neon2
    12 press Canvas/CustomizeMenu/Boneka/Item0
    13 press Canvas/ShopWindow/Buy
    14 press Canvas/CustomizeMenu/Back
    16 press Canvas/MainMenu/Upgrade
    18 press Canvas/UpgradeMenu/Engine
    20 press Canvas/UpgradeMenu/Close
    22 press Canvas/SelectButtons/Drive
  )",
                                         1.0f / 60, script, error))
      << error;
  t.runtime().setInputFeed([&script](engine::Runtime& rt) { script.apply(rt); });
  ASSERT_TRUE(t.runtime().loadSceneNow("Garage"));
  // A player who has earned the second bus and a little more.
  constexpr int kEarned = 10000;
  // Stored after the load but before the first step, so the start code already finds the money.
  t.store().setInt("rp", kEarned);
  auto* buses = t.scene().findObjectOfType<VehicleSelect>();
  auto* shop = t.scene().findObjectOfType<T_Shop>();
  auto* upgrades = t.scene().findObjectOfType<UpgradeSystem>();
  ASSERT_TRUE(buses && shop && upgrades);
  // The expected cost is taken from the scene's own lists: the second bus, the first doll and the
  // first engine level. The prices may change as long as their sum stays below kEarned.
  int spent = buses->Values.at(1) + shop->bonekaPrice.at(0) + upgrades->enginePrice.at(0);
  ASSERT_LT(spent, kEarned);
  t.step(22);
  // The last press came at frame 22, so the frames from here on run without input.
  t.runtime().setInputFeed(nullptr);

  KeyValueStore& s = t.store();
  // Keys for the bus, paint and upgrades end in the bus number, while accessory keys begin with
  // it: Car1 and Engine1, but 1boneka0.
  EXPECT_EQ(s.getInt("Car1"), 3);
  EXPECT_EQ(s.getInt("CarID"), 1);
  EXPECT_EQ(s.getInt("CarColor1"), 4);
  EXPECT_EQ(s.getInt("NeonColor1"), 2);
  EXPECT_EQ(s.getInt("1boneka0"), 3);
  EXPECT_EQ(s.getInt("1bonekaid"), 0);
  EXPECT_EQ(s.getInt("Engine1"), 1);
  EXPECT_EQ(s.getInt("rp"), kEarned - spent);
  // Drive was pressed in the last scripted frame; the change of scene takes effect in the frames
  // after it.
  t.step(2);
  // Driving off loads the driving scene, which spawns the chosen bus.
  EXPECT_EQ(t.runtime().activeSceneName(), "Day_Scene");
  GameObject* spawned = t.scene().findWithTag("Player");
  ASSERT_TRUE(spawned);
  EXPECT_EQ(spawned->name(), "Bus1(Clone)");

  // The same bus template started in another scene fits the stored paint and accessories.
  Json garage = readScene("Garage");
  // A scene of one object, the template of bus 1 with the garage's materials. It runs under the
  // name Day_Scene, so the bus takes its look from the store without any garage menu.
  Json drive = {{"assets", garage["assets"]}, {"objects", {garage["templates"][1]}}};
  ASSERT_TRUE(t.runtime().loadSceneDocument(drive, "Day_Scene"));
  t.step();
  GameObject& bus = *t.scene().findWithTag("Player");
  // Body colour 4 and neon colour 2, as pressed in the script; the neon also carries its own alpha
  // of 0.55.
  EXPECT_EQ(bus.transform().find("Body")->gameObject().getComponent<ColorLoader>()->mat->color(),
            (Rgba{0.1f, 0.6f, 0.2f}));
  EXPECT_EQ(bus.transform().find("Neon")->gameObject().getComponent<NeonColorLoader>()->mat->color(),
            (Rgba{0.2f, 1.0f, 0.2f, 0.55f}));
  EXPECT_TRUE(bus.transform().find("Dolls/boneka0")->gameObject().activeSelf());
  EXPECT_FALSE(bus.transform().find("Dolls/boneka1")->gameObject().activeSelf());
  // The rig stays on because the scene's name is not that of a garage.
  EXPECT_TRUE(bus.transform().find("CameraRig")->gameObject().activeSelf());
}

// Beside the price, the card of the bus on show: its class and figures, following the arrows; a bus
// the card has no figures for shows an empty card.
TEST(GarageScenes, TheCardBesideThePriceIsTheBusOnShow) {
  test::TestScene t;
  engine::InputScript script;
  std::string error;
  ASSERT_TRUE(engine::InputScript::parse("5 press Canvas/SelectButtons/Next\n", 1.0f / 60, script, error)) << error;
  t.runtime().setInputFeed([&script](engine::Runtime& rt) { script.apply(rt); });
  ASSERT_TRUE(t.runtime().loadSceneNow("Garage"));
  // Three frames end before the press at frame 5, so the first bus is still on show.
  t.step(3);
  auto text = [&] { return t.scene().find("Canvas/MainMenu/Figures")->getComponent<Text>()->text; };
  // rfind from position 0 can match just at the very start, which makes this a test for the
  // prefix.
  EXPECT_EQ(text().rfind("MIDI BUS, ", 0), 0u) << text();
  EXPECT_NE(text().find(" km/h, "), std::string::npos) << text();
  // Eight frames have run by now, which takes in the press of Next.
  t.step(5);
  EXPECT_EQ(text().rfind("CITY BUS, ", 0), 0u) << text();
  // Writing the key directly skips the buttons, so the card has to follow the store within one
  // frame.
  t.store().setInt("CarID", 9);
  t.step();
  EXPECT_EQ(text(), "");
}

/// Decoding picture files under the storage root.
struct Pictures : ::testing::Test {
  // The test's name is part of the folder, so the tests of this fixture do not share files; SetUp
  // clears what an interrupted run may have left.
  fs::path root =
      fs::temp_directory_path() /
      ("busgame-pictures-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  engine::HeadlessApp app;
  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(root / "mnt/sdcard/pics");
    app.setStorageRoot(root.string() + "/");
  }
  void TearDown() override { fs::remove_all(root); }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(root / "mnt/sdcard/pics" / name, std::ios::binary) << bytes;
  }
};

TEST_F(Pictures, DecodesAPictureIntoRgbaPixels) {
  // The length 6 is needed because the pixel bytes include zeros, at which a plain C string would
  // end. They are one red and one blue pixel.
  write("two.ppm", std::string("P6\n2 1\n255\n") + std::string("\xff\x00\x00\x00\x00\xff", 6));
  // Files are listed by their device path, without the storage root in front.
  EXPECT_EQ(app.listFiles("/mnt/sdcard/pics"), std::vector<std::string>{"/mnt/sdcard/pics/two.ppm"});
  auto r = app.requestTexture("file:///mnt/sdcard/pics/two.ppm");
  ASSERT_TRUE(r->isDone);
  EXPECT_EQ(r->error, "");
  EXPECT_EQ(r->width, 2);
  EXPECT_EQ(r->height, 1);
  // Three bytes per pixel become four, with an alpha of 255 added to each.
  EXPECT_EQ(r->pixels, (std::vector<unsigned char>{255, 0, 0, 255, 0, 0, 255, 255}));
}

TEST_F(Pictures, AnythingElseIsAnErrorWithoutPixels) {
  write("junk.png", "\x89PNG\r\n\x1a\n not really");
  write("empty.jpg", "");
  // The header promises 10,000,000,000 pixels with no data behind it, so the request has to end in
  // an error rather than in a buffer of that size.
  write("huge.ppm", "P6\n100000 100000\n255\n");
  const char* urls[] = {"file:///mnt/sdcard/pics/junk.png", "file:///mnt/sdcard/pics/empty.jpg",
                        "file:///mnt/sdcard/pics/huge.ppm", "file:///mnt/sdcard/pics/missing.png",
                        "file:///mnt/sdcard/pics",          "file:///mnt/sdcard/../../../etc/passwd",
                        "http://example.org/a.png",         "/mnt/sdcard/pics/junk.png"};
  for (const char* url : urls) {
    auto r = app.requestTexture(url);
    EXPECT_TRUE(r->isDone) << url;
    EXPECT_NE(r->error, "") << url;
    EXPECT_TRUE(r->pixels.empty()) << url;
  }
}

}  // namespace
}  // namespace bus
