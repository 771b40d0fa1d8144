/*
 * Checks two settings helpers: the slider panel that turns whole slider values into shadow and
 * quality settings, and the frame rate label. The panel tests build a light, two sliders and an
 * inactive panel, then activate it once everything is linked and stored. From then on each frame
 * carries the slider values to the light, the render settings and the store. The label tests run
 * frames and read the averaged time, directly or through an overlay that records what is drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/fpsdebug.h"
#include "menus/graphicsetting.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/widgets/Slider.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// The raw pointers refer to components owned by the scene inside t, so they are valid only as long
// as it is.
struct SliderPanel {
  test::TestScene t;
  Light* sun;
  Slider* graphic;
  Slider* shadow;
  graphicsetting* panel;
  SliderPanel() {
    sun = &t.object("Sun").addComponent<Light>();
    graphic = &t.object("Graphic").addComponent<Slider>();
    shadow = &t.object("Shadow").addComponent<Slider>();
    // The largest row tested is 5, so the slider range has to reach that far.
    for (Slider* s : {graphic, shadow}) s->maxValue = 5;
    GameObject& o = t.object("Panel");
    // Keeps the component from starting before its links are set and before a test has stored its
    // values; start() lets it run.
    o.setActive(false);
    panel = &o.addComponent<graphicsetting>();
    panel->sun = *sun;
    panel->graphic = *graphic;
    panel->shadow = *shadow;
  }
  void start() {
    panel->gameObject().setActive(true);
    t.step();
  }
};

// Quality is the slider value minus one for 1 to 3, so 3 gives level 2. Values 4 and 5 affect
// shadows only, and 2.5 and 0 match no row.
TEST(graphicsetting, EachWholeSliderValueAppliesItsRowAndOthersNothing) {
  struct Case {
    float value;
    LightShadows shadows;
    ShadowResolution resolution;
    int quality;  // -1: none applied
  } cases[] = {
      {1, LightShadows::None, ShadowResolution::Medium, 0},  // resolution left as it was
      {2, LightShadows::Hard, ShadowResolution::Low, 1},
      {3, LightShadows::Hard, ShadowResolution::Medium, 2},
      {4, LightShadows::Hard, ShadowResolution::High, -1},
      {5, LightShadows::Hard, ShadowResolution::VeryHigh, -1},
      {2.5f, LightShadows::Soft, ShadowResolution::Medium, -1},
      {0, LightShadows::Soft, ShadowResolution::Medium, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    SliderPanel p;
    // No row sets soft shadows or quality level 5, so finding them afterwards means that nothing
    // was applied.
    p.sun->shadows = LightShadows::Soft;
    p.t.runtime().rendering().setQualityLevel(5);
    p.start();
    p.graphic->setValue(c.value);
    p.shadow->setValue(c.value);
    p.t.step();
    // The cast drops the fraction: 2.5 becomes 2 and differs, while 4 stays equal and counts as a
    // row.
    const bool shadowRow = c.value >= 1 && c.value == static_cast<int>(c.value);
    EXPECT_EQ(p.sun->shadows, c.shadows);
    EXPECT_EQ(p.sun->shadowResolution, c.resolution);
    EXPECT_EQ(p.t.store().hasKey("shadow"), shadowRow);
    EXPECT_EQ(p.panel->_shadow, shadowRow ? c.value : 0);
    const RenderSettings& r = p.t.runtime().rendering();
    EXPECT_EQ(r.qualityLevel, c.quality < 0 ? 5 : c.quality);
    EXPECT_EQ(p.t.store().hasKey("graphic"), c.quality >= 0);
    if (c.quality >= 0) {
      EXPECT_TRUE(r.qualityExpensiveChanges);
      EXPECT_EQ(p.t.store().getFloat("graphic"), c.value);
      EXPECT_EQ(p.panel->_graphic, c.value);
    }
  }
}

TEST(graphicsetting, StartsFromTheStoredValuesAndReappliesThemEveryFrame) {
  SliderPanel p;
  p.t.store().setFloat("graphic", 2);
  p.t.store().setFloat("shadow", 4);
  p.start();
  EXPECT_EQ(p.graphic->value, 2);
  EXPECT_EQ(p.shadow->value, 4);
  EXPECT_EQ(p.t.runtime().rendering().qualityLevel, 1);
  EXPECT_EQ(p.sun->shadowResolution, ShadowResolution::High);
  // Changed behind the panel's back: the next frame puts the sliders' choice back.
  p.t.runtime().rendering().setQualityLevel(0);
  p.sun->shadows = LightShadows::None;
  // Removing the key as well shows that the store is rewritten each frame, even though the slider
  // has not moved.
  p.t.store().deleteKey("shadow");
  p.t.step();
  EXPECT_EQ(p.t.runtime().rendering().qualityLevel, 1);
  EXPECT_EQ(p.sun->shadows, LightShadows::Hard);
  EXPECT_EQ(p.t.store().getFloat("shadow"), 4);
}

class RecordingOverlay : public Overlay {
 public:
  struct Label {
    Rect rect;
    std::string text;
  };
  std::vector<Label> labels;
  // The view may point at temporary text, so the label keeps its own string.
  void label(Rect r, std::string_view text) override { labels.push_back({r, std::string(text)}); }
  // Reports every button as not pressed, so drawing never triggers an action.
  bool button(Rect, std::string_view) override { return false; }
};

TEST(fpsdebug, AveragesTheRealFrameTimeEvenWhilePaused) {
  test::TestScene t;
  auto& fps = t.object("Fps").addComponent<fpsdebug>();
  t.step(5);
  RecordingOverlay off;
  fps.onOverlayDraw(off);
  EXPECT_EQ(fps.m_deltaTime, 0) << "not averaged while switched off";
  EXPECT_TRUE(off.labels.empty());

  fps.useDebugging = true;
  // A time scale of 0 makes scaled frame time zero, so only real frame time can still feed the
  // average.
  t.time().timeScale = 0;
  // The average starts from 0 and needs many frames to settle near 1/60 of a second, which is
  // shown as 16.7 ms.
  t.step(200);
  EXPECT_NEAR(fps.m_deltaTime, 1.0f / 60, 1e-5f);
  RecordingOverlay on;
  fps.onOverlayDraw(on);
  ASSERT_EQ(on.labels.size(), 1u);
  EXPECT_EQ(on.labels[0].text, "16.7 ms (60 fps)");
}

TEST(fpsdebug, SizesTheLabelByTheScreenAndShowsNoRateBeforeAnyFrame) {
  test::TestScene t;
  // The size is set before the first frame, on which the component picks up the width and height.
  t.app()->setResolution(1920, 1080, true);
  auto& fps = t.object("Fps").addComponent<fpsdebug>();
  fps.useDebugging = true;
  t.step();  // begins, and the headless first frame has a time of its own
  EXPECT_EQ(fps.m_width, 1920);
  EXPECT_EQ(fps.m_height, 1080);
  EXPECT_EQ(fps.fontSize(), 32);
  const Rect r = fps.labelRect();
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.width, 1920);
  // 21.6 is 2 percent of the 1080 screen height.
  EXPECT_FLOAT_EQ(r.height, 21.6f);
  // A zero average must print a rate of 0 rather than divide by it.
  fps.m_deltaTime = 0;
  EXPECT_EQ(fps.text(), "0.0 ms (0 fps)");
}

}  // namespace
}  // namespace bus
