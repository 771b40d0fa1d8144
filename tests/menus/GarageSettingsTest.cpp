// The garage's settings panel as a player works it, through the same widget events a finger sends:
// each toggle and list stores its key and the game applies it.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/input/InputEvent.h"
#include "platform/render/RenderSettings.h"
#include "state/StoredKeys.h"
#include "support/TestScene.h"

namespace bus {
namespace {

using engine::InputEvent;

struct GarageSettings : ::testing::Test {
  GarageSettings() {
    t.store().setInt(keys::FirstRun, keys::kYes);
    EXPECT_TRUE(t.runtime().loadSceneNow("Garage"));
    t.step();
  }
  void send(InputEvent::Kind kind, const std::string& path, int option = 0, float value = 0) {
    InputEvent e = InputEvent::objectEvent(kind, path);
    e.number = option;
    e.x = value;
    t.events().push(std::move(e));
    t.step(2);
  }
  bool shown(const char* path) { return t.scene().find(path) != nullptr; }
  test::TestScene t;
};

TEST_F(GarageSettings, ThePanelOpensStoresWhatThePlayerPicksAndCloses) {
  ASSERT_FALSE(shown("Canvas/SettingsMenu"));
  send(InputEvent::Kind::Press, "Canvas/MainMenu/SettingsButton");
  ASSERT_TRUE(shown("Canvas/SettingsMenu"));

  // A fresh save has the ambient sound off: the first press switches it on, the next off again.
  send(InputEvent::Kind::Press, "Canvas/SettingsMenu/AmbientSound");
  EXPECT_EQ(t.store().getInt(keys::AmbientSound), keys::kYes);
  send(InputEvent::Kind::Press, "Canvas/SettingsMenu/AmbientSound");
  EXPECT_EQ(t.store().getInt(keys::AmbientSound), 0);

  // The resolution key holds the chosen mode's height, which the follow camera acts on.
  for (auto [option, height] : {std::pair{2, 1080}, {0, 506}, {1, 720}}) {
    send(InputEvent::Kind::Choose, "Canvas/SettingsMenu/Resolution", option);
    EXPECT_EQ(t.store().getInt(keys::Resolution), height) << option;
  }
  // The quality list applies at once; the sliders, which would set the level every frame, stay
  // folded away until the player opens them.
  send(InputEvent::Kind::Choose, "Canvas/SettingsMenu/Quality", 2);
  EXPECT_EQ(t.store().getInt(keys::Quality), 2);
  EXPECT_EQ(t.runtime().rendering().qualityLevel, 2);
  send(InputEvent::Kind::Choose, "Canvas/SettingsMenu/Quality", 1);
  EXPECT_EQ(t.runtime().rendering().qualityLevel, 1);
  send(InputEvent::Kind::Press, "Canvas/SettingsMenu/SlidersButton");
  ASSERT_TRUE(shown("Canvas/SettingsMenu/Sliders/Graphic"));
  send(InputEvent::Kind::Slide, "Canvas/SettingsMenu/Sliders/Graphic", 0, 3);
  EXPECT_EQ(t.runtime().rendering().qualityLevel, 2) << "graphics 3 is the top quality level";

  send(InputEvent::Kind::Press, "Canvas/SettingsMenu/Close");
  EXPECT_FALSE(shown("Canvas/SettingsMenu"));
}

}  // namespace
}  // namespace bus
