/*
 * Checks both directions of the settings: stored keys reach the sound, effects, quality level and
 * sun when a scene starts, and a widget's change reaches the store. Most tests load kPanel through
 * Panel, which can fill the store first because the keys are read at scene start. For the three
 * on/off settings a stored 3 means yes and a press that switches off stores 0; other numbers count
 * as no. Toggles write at the end of the frame, so tests step once after a press, while dropdown
 * choices are checked straight away.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "menus/Settings.h"
#include "menus/SettingsLoader.h"
#include "platform/ReflectJson.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Bloom.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SunShafts.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Toggle.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// The settings panel as a scene wires it: each widget's change calls its operation.
const Json kPanel = Json::parse(R"({"assets": {"clips": {"Wind": {"length": 20}}}, "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"Camera": {}}, {"SunShafts": {}}, {"Bloom": {}}]},
  {"name": "Ambient", "components": [{"AudioSource": {"clip": "Wind", "loop": true}}]},
  {"name": "Loader", "components": [{"SettingsLoader": {"AmbiantSound": {"ref": "Ambient"}}}]},
  {"name": "Panel", "components": [{"Settings": {
      "AmbientSound": {"ref": "Panel/Sound"}, "Shaft": {"ref": "Panel/Shaft"},
      "amplifyColor": {"ref": "Panel/Bloom"}, "qualityDrop": {"ref": "Panel/Quality"},
      "resolutionDrop": {"ref": "Panel/Resolution"}}}],
   "children": [
    {"name": "Sound", "components": [{"Toggle": {"onValueChanged": [
      {"target": {"ref": "Panel"}, "component": "Settings", "operation": "Set_AmbientSound"}]}}]},
    {"name": "Shaft", "components": [{"Toggle": {"onValueChanged": [
      {"target": {"ref": "Panel"}, "component": "Settings", "operation": "Set_Shaft"}]}}]},
    {"name": "Bloom", "components": [{"Toggle": {"onValueChanged": [
      {"target": {"ref": "Panel"}, "component": "Settings", "operation": "Set_AmplifyColor"}]}}]},
    {"name": "Quality", "components": [{"Dropdown": {"options": ["Low", "Medium", "High"], "onValueChanged": [
      {"target": {"ref": "Panel"}, "component": "Settings", "operation": "SetQualityLevel"}]}}]},
    {"name": "Resolution", "components": [{"Dropdown": {"options": ["900x506", "1280x720", "1920x1080"],
      "onValueChanged": [{"target": {"ref": "Panel"}, "component": "Settings", "operation": "SetResolution"}]}}]}
  ]}]})");

// Loads kPanel and runs one frame, so a test starts with the stored keys already applied and shown
// by the widgets.
struct Panel {
  test::TestScene t;
  explicit Panel(const std::function<void(KeyValueStore&)>& before = {}) {
    // An empty function tests false and leaves the store as it is. The call has to come before the
    // load, or the scene would start without the keys.
    if (before) before(t.store());
    t.load(kPanel);
    t.step();
  }
  template <class T>
  T& at(const char* path) {
    // Dereferences without a check, so the path must exist and carry a T.
    return *t.scene().find(path)->getComponent<T>();
  }
  AudioSource& sound() { return at<AudioSource>("Ambient"); }
  SunShafts& shafts() { return at<SunShafts>("Main Camera"); }
  Bloom& bloom() { return at<Bloom>("Main Camera"); }
};

TEST(Settings, SceneStartFollowsTheStoredKeysAndWritesNone) {
  struct Case {
    // The values to store. Resolution is a screen mode's height, not an option index: 720 selects
    // "1280x720", which is option 1. A height that matches no option, such as 2, shows option 0.
    int ambient, shaft, bloom, quality, resolution;
    bool soundOn, shaftOn, bloomOn;
    int qualityOption, resolutionOption;
  } cases[] = {
      {3, 3, 3, 2, 1080, true, true, true, 2, 2},
      {1, 0, 3, 1, 720, false, false, true, 1, 1},  // 1 is no yes
      {0, 7, 0, 0, 0, false, false, false, 0, 0},
      {3, 0, 0, 0, 2, true, false, false, 0, 0},  // an old option index names no screen mode
  };
  for (const Case& c : cases) {
    // The resolution differs in each case, so it is enough to name the one that failed.
    SCOPED_TRACE(c.resolution);
    Panel p([&](KeyValueStore& s) {
      s.setInt("AmbientSound", c.ambient);
      s.setInt("Shaft", c.shaft);
      s.setInt("amplifyColor", c.bloom);
      s.setInt("Quality", c.quality);
      s.setInt("Resolution", c.resolution);
    });
    EXPECT_EQ(p.sound().isPlaying(), c.soundOn);
    EXPECT_EQ(p.shafts().enabled(), c.shaftOn);
    EXPECT_EQ(p.bloom().enabled(), c.bloomOn);
    EXPECT_EQ(p.at<Toggle>("Panel/Sound").isOn, c.soundOn);
    EXPECT_EQ(p.at<Toggle>("Panel/Shaft").isOn, c.shaftOn);
    EXPECT_EQ(p.at<Toggle>("Panel/Bloom").isOn, c.bloomOn);
    EXPECT_EQ(p.at<Dropdown>("Panel/Quality").value, c.qualityOption);
    EXPECT_EQ(p.at<Dropdown>("Panel/Resolution").value, c.resolutionOption);
    // Toggle changes are stored when a frame ends, so an unwanted write caused by setting the
    // widgets would only show after more frames. The case with resolution 2 is the telling one:
    // its dropdown shows option 0, yet the key must stay 2.
    p.t.step(2);
    EXPECT_EQ(p.t.store().getInt("Resolution"), c.resolution) << "showing the keys must not rewrite them";
    EXPECT_EQ(p.t.store().getInt("AmbientSound"), c.ambient);
    EXPECT_EQ(p.t.store().getInt("Shaft"), c.shaft);
  }
}

// The sun is found when the loader is not told it; a lamp ahead of it in the scene is no sun.
TEST(Settings, SceneStartAppliesTheStoredQualityAndShadowsToTheSun) {
  struct Case {
    float shadow;  // 0: never chosen
    int quality;
    LightShadows shadows;
    ShadowResolution resolution;
  } cases[] = {
      {0, 0, LightShadows::Hard, ShadowResolution::Medium},  // as the scene set it
      {1, 1, LightShadows::None, ShadowResolution::Medium},
      {4, 2, LightShadows::Hard, ShadowResolution::High},
      {2.5f, 0, LightShadows::Hard, ShadowResolution::Medium},  // no row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shadow);
    test::TestScene t;
    // The first case stores a plain 0, which has to leave the sun as the scene set it. 2.5 matches
    // no choice either and also changes nothing.
    t.store().setFloat("shadow", c.shadow);
    t.store().setInt("Quality", c.quality);
    // The loader is given no sun, and the lamp is listed first on purpose: with 1 stored, the sun
    // must still be the light that loses its shadows.
    t.load(Json::parse(R"({"objects": [
      {"name": "Lamp", "components": [{"Light": {"type": "Point"}}]},
      {"name": "Sun", "components": [{"Light": {"type": "Directional", "shadows": "Hard"}}]},
      {"name": "Loader", "components": [{"SettingsLoader": {}}]}]})"));
    t.step();
    const Light& sun = *t.scene().find("Sun")->getComponent<Light>();
    EXPECT_EQ(sun.shadows, c.shadows);
    EXPECT_EQ(sun.shadowResolution, c.resolution);
    EXPECT_EQ(t.scene().find("Lamp")->getComponent<Light>()->shadows, LightShadows::None);
    const RenderSettings& r = t.runtime().rendering();
    EXPECT_EQ(r.qualityLevel, c.quality);
    // The stored quality is used as an index into kQualityLevels, so a case's value must lie
    // within that table.
    EXPECT_EQ(r.shadowDistance, RenderSettings::kQualityLevels[static_cast<std::size_t>(c.quality)].shadowDistance);
  }
}

TEST(Settings, TheStoredChoiceWinsOverAnAmbienceThatPlaysOnAwakeInEitherOrder) {
  // The driving scene's street noise plays on awake; the loader's stop must hold whichever of the
  // two the scene lists first.
  for (bool loaderFirst : {true, false})
    for (int stored : {0, 3}) {
      SCOPED_TRACE(std::string(loaderFirst ? "loader first, " : "source first, ") + std::to_string(stored));
      Json loader = Json::parse(
          R"({"name": "Loader", "components": [{"SettingsLoader": {"AmbiantSound": {"ref": "Street"}}}]})");
      Json street = Json::parse(
          R"({"name": "Street", "components": [{"AudioSource": {"clip": "Wind", "loop": true, "playOnAwake": true}}]})");
      // Nested key and value pairs become JSON objects; Json::array keeps the two scene objects a
      // list in the chosen order.
      Json doc = {{"assets", {{"clips", {{"Wind", {{"length", 20}}}}}}},
                  {"objects", loaderFirst ? Json::array({loader, street}) : Json::array({street, loader})}};
      test::TestScene t;
      t.store().setInt("AmbientSound", stored);
      t.load(doc);
      // Several frames, so that a sound started on awake after the loader's stop would be caught
      // still playing.
      t.step(3);
      EXPECT_EQ(t.scene().find("Street")->getComponent<AudioSource>()->isPlaying(), stored == 3);
    }
}

TEST(Settings, ATogglesChangeIsStoredAtTheEndOfTheFrameAndAppliedWithTheOtherEffect) {
  Panel p([](KeyValueStore& s) { s.setInt("amplifyColor", 3); });
  p.bloom().setEnabled(false);  // something else switched it off; the shaft change re-applies it
  // No Shaft key is stored, so the toggle starts off and this press turns it on.
  p.at<Toggle>("Panel/Shaft").press();
  EXPECT_FALSE(p.t.store().hasKey("Shaft")) << "stored only once the frame ends";
  p.t.step();
  EXPECT_EQ(p.t.store().getInt("Shaft"), 3);
  EXPECT_TRUE(p.shafts().enabled());
  EXPECT_TRUE(p.bloom().enabled());

  // This toggle started on from the stored 3, so the press turns it off and stores 0. The shafts
  // must stay on, since their own key still holds 3.
  p.at<Toggle>("Panel/Bloom").press();
  p.t.step();
  EXPECT_EQ(p.t.store().getInt("amplifyColor"), 0);
  EXPECT_FALSE(p.bloom().enabled());
  EXPECT_TRUE(p.shafts().enabled());

  p.at<Toggle>("Panel/Sound").press();
  p.t.step();
  EXPECT_EQ(p.t.store().getInt("AmbientSound"), 3);
  EXPECT_TRUE(p.sound().isPlaying());
  p.at<Toggle>("Panel/Sound").press();
  p.t.step();
  EXPECT_EQ(p.t.store().getInt("AmbientSound"), 0);
  EXPECT_FALSE(p.sound().isPlaying());
}

TEST(Settings, WithoutALoaderOrEffectsTheChoiceIsStillStored) {
  test::TestScene t;
  // A copy, because kPanel is constant and shared by the other tests.
  Json doc = kPanel;
  // Objects are counted from 0: camera, ambience, loader, panel. Erasing by position means this
  // index must change if kPanel's order does.
  doc["objects"].erase(2);  // the loader
  doc["objects"][0]["components"] = Json::array({Json{{"Camera", Json::object()}}});
  t.load(doc);
  t.step();
  t.scene().find("Panel/Shaft")->getComponent<Toggle>()->press();
  t.scene().find("Panel/Sound")->getComponent<Toggle>()->press();
  t.step();
  EXPECT_EQ(t.store().getInt("Shaft"), 3);
  EXPECT_EQ(t.store().getInt("AmbientSound"), 3);
  // The choice is stored as yes, but with no loader in the scene nothing starts the sound.
  EXPECT_FALSE(t.scene().find("Ambient")->getComponent<AudioSource>()->isPlaying());
}

TEST(Settings, DropdownsStoreTheQualityLevelAndTheScreenModesHeight) {
  Panel p;
  p.at<Dropdown>("Panel/Quality").choose(2);
  EXPECT_EQ(p.t.store().getInt("Quality"), 2);
  EXPECT_EQ(p.t.runtime().rendering().qualityLevel, 2);
  EXPECT_FALSE(p.t.runtime().rendering().qualityExpensiveChanges);

  struct Case {
    int option, stored;
  } cases[] = {{1, 720}, {2, 1080}, {0, 506}};
  // Option 0 comes last, when the dropdown stands at 2, so that choosing it is a real change. With
  // nothing stored the panel opens at 0.
  for (const Case& c : cases) {
    p.at<Dropdown>("Panel/Resolution").choose(c.option);
    EXPECT_EQ(p.t.store().getInt("Resolution"), c.stored) << c.option;
  }
  // The last choice stored 506, so a panel that applied the mode would not leave the height at
  // 720.
  EXPECT_EQ(p.t.app()->screenHeight(), 720) << "the panel applies no screen mode itself";
}

}  // namespace
}  // namespace bus
