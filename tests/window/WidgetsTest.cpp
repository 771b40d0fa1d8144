// The window's widgets and their layout: typing, clicks, toggles, sliders, what lies on top, and every screen shape.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/window/AdPlaceholders.h"
#include "engine/window/WidgetPainter.h"
#include "engine/window/Window.h"
#include "engine/window/WindowApp.h"
#include "platform/ReflectJson.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "support/TestScene.h"
#include "window/WindowFixtures.h"

namespace bus {
namespace {

void pushKey(SDL_EventType type, SDL_Scancode code, Uint16 mods) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  e.key.keysym.mod = mods;
  SDL_PushEvent(&e);
}

TEST(Window, TypingMixedCaseTextWithShiftIntoAFieldKeepsEveryLetter) {
  Windowed win;
  ASSERT_NE(win.window, nullptr);
  test::TestScene& t = *win.scene;
  // The field sits in the middle of the window, where the display's pointer starts.
  t.load(Json::parse(R"({"objects": [
    {"name": "Name", "position": [320, 240, 0], "components": [{"RectTransform": {"sizeDelta": [300, 40]}}, {"InputField": {}}]}]})"));
  engine::Window& window = *win.window;
  ASSERT_TRUE(window.frame());
  pushMouse(SDL_MOUSEMOTION, 320, 240);
  pushMouse(SDL_MOUSEBUTTONDOWN, 320, 240);
  ASSERT_TRUE(window.frame());
  pushMouse(SDL_MOUSEBUTTONUP, 320, 240);
  ASSERT_TRUE(window.frame());
  const std::string text = "Ana Bus B";
  for (char c : text) {
    bool upper = c >= 'A' && c <= 'Z';
    SDL_Scancode code =
        c == ' ' ? SDL_SCANCODE_SPACE : static_cast<SDL_Scancode>(SDL_SCANCODE_A + (std::tolower(c) - 'a'));
    Uint16 mods = upper ? KMOD_LSHIFT : KMOD_NONE;
    // Shift held as the keyboard holds it, across the letter's own events.
    SDL_SetModState(static_cast<SDL_Keymod>(mods));
    if (upper) pushKey(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, mods);
    pushKey(SDL_KEYDOWN, code, mods);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.text[0] = c;
    SDL_PushEvent(&typed);
    ASSERT_TRUE(window.frame());
    pushKey(SDL_KEYUP, code, mods);
    if (upper) pushKey(SDL_KEYUP, SDL_SCANCODE_LSHIFT, KMOD_NONE);
    SDL_SetModState(KMOD_NONE);
    ASSERT_TRUE(window.frame());
  }
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_NONE);
  ASSERT_TRUE(window.frame());
  pushKey(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_NONE);
  ASSERT_TRUE(window.frame());
  ASSERT_TRUE(window.frame());
  EXPECT_EQ(t.scene().find("Name")->getComponent<InputField>()->text, text);
  EXPECT_TRUE(t.log().contains("type Name \"Ana Bus B\"")) << "the text went through the input stream";
  EXPECT_FALSE(t.runtime().input().getKey(Key::B)) << "keys typed into a field do not drive";
}

TEST(Window, AClickReachesAButtonWhileTheOverlayDrawsLabels) {
  Windowed win;
  ASSERT_NE(win.window, nullptr);
  test::TestScene& t = *win.scene;
  // The clock draws its labels every frame; their layer lies over the whole screen.
  t.load(Json::parse(R"({"objects": [
    {"name": "Sun", "components": [{"Light": {"type": "Directional"}}, {"DayNightCycle": {}}]},
    {"name": "Go", "position": [320, 240, 0], "components": [{"RectTransform": {"sizeDelta": [200, 60]}}, {"Image": {}}, {"Button": {}}]}]})"));
  engine::Window& window = *win.window;
  ASSERT_TRUE(window.frame());
  pushMouse(SDL_MOUSEMOTION, 320, 240);
  ASSERT_TRUE(window.frame());
  pushMouse(SDL_MOUSEBUTTONDOWN, 320, 240);
  ASSERT_TRUE(window.frame());
  pushMouse(SDL_MOUSEBUTTONUP, 320, 240);
  ASSERT_TRUE(window.frame());
  ASSERT_TRUE(window.frame());
  EXPECT_TRUE(t.log().contains("press Go"));
}

TEST(Window, AToggleShowsItsTickInTheMiddleOfItsSquare) {
  Windowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
  t.load(Json::parse(R"({"objects": [
    {"name": "Camera", "components": [{"Camera": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}}]},
    {"name": "On", "position": [320, 240, 0], "components": [{"RectTransform": {"sizeDelta": [44, 44]}},
      {"Image": {"color": [0.1, 0.3, 0.9]}}, {"Toggle": {"isOn": true}}]}]})"));
  Shot shot = shoot(w);
  ASSERT_FALSE(shot.rgb.empty());
  Pixel middle = shot.at(320, 240);
  EXPECT_GT(middle.g, 150) << "the green tick";
  EXPECT_LT(middle.b, 160);
  Pixel corner = shot.at(300, 258);  // inside the rect, outside the centred box
  EXPECT_GT(corner.b, 150) << "the background around the box";
}

TEST(Window, OnlyAnInteractableSliderIsDragged) {
  for (bool interactable : {true, false}) {
    SCOPED_TRACE(interactable);
    Windowed win;
    ASSERT_NE(win.window, nullptr);
    test::TestScene& t = *win.scene;
    Json doc = Json::parse(R"({"objects": [
      {"name": "Bar", "position": [320, 240, 0], "components": [{"RectTransform": {"sizeDelta": [200, 20]}},
        {"Slider": {"minValue": 0, "maxValue": 10, "wholeNumbers": true}}]}]})");
    doc["objects"][0]["components"][1]["Slider"]["interactable"] = interactable;
    t.load(doc);
    engine::Window& window = *win.window;
    ASSERT_TRUE(window.frame());
    pushMouse(SDL_MOUSEMOTION, 225, 240);
    ASSERT_TRUE(window.frame());
    pushMouse(SDL_MOUSEBUTTONDOWN, 225, 240);
    ASSERT_TRUE(window.frame());
    for (int x = 250; x <= 410; x += 40) {
      pushMouse(SDL_MOUSEMOTION, x, 240);
      ASSERT_TRUE(window.frame());
    }
    pushMouse(SDL_MOUSEBUTTONUP, 410, 240);
    ASSERT_TRUE(window.frame());
    ASSERT_TRUE(window.frame());
    EXPECT_EQ(t.log().contains("slide Bar"), interactable);
  }
}

TEST(WidgetPainter, ThePointerGoesToTheTopmostWidgetOrTheControlItBelongsTo) {
  test::TestScene t;
  t.load(Json::parse(R"({
    "objects": [
      {"name": "Back", "position": [200, 200, 0], "components": [{"RectTransform": {"sizeDelta": [300, 300]}}, {"Button": {}}],
       "children": [
         {"name": "Icon", "position": [-100, 0, 0], "components": [{"RectTransform": {"sizeDelta": [40, 40]}}, {"Image": {}}]},
         {"name": "Label", "position": [0, -100, 0], "components": [{"RectTransform": {"sizeDelta": [100, 40]}}, {"Text": {"text": "Go"}}]}
       ]},
      {"name": "Window", "position": [300, 200, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Image": {}}],
       "children": [
         {"name": "Ok", "position": [0, 30, 0], "components": [{"RectTransform": {"sizeDelta": [60, 20]}}, {"Button": {}}]}
       ]},
      {"name": "Hidden", "active": false, "position": [200, 100, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Image": {}}]},
      {"name": "Field", "position": [600, 400, 0], "components": [{"RectTransform": {"sizeDelta": [80, 30]}}, {"InputField": {}}]}
    ]})"));
  struct Case {
    Vec2 point;
    const char* receiver;  // null: nothing takes the pointer there
  };
  const Case cases[] = {
      {{100, 300}, "Back"},   // on the button alone
      {{100, 200}, "Back"},   // on its icon: the picture is part of the button
      {{200, 100}, "Back"},   // on its label; the hidden panel there takes nothing
      {{300, 180}, nullptr},  // on the window over the button: the window keeps the click
      {{300, 230}, "Ok"},     // on the window's own button
      {{600, 400}, "Field"},  // a field is a control too
      {{500, 500}, nullptr},  // on nothing
  };
  for (const Case& c : cases) {
    const GameObject* got = engine::WidgetPainter::receiverAt(t.scene(), c.point);
    EXPECT_EQ(got ? got->name() : "(none)", c.receiver ? c.receiver : "(none)")
        << c.point.x << ", " << c.point.y;
  }
}

TEST(WidgetPainter, CanvasesOfHigherSortingOrderAreOnTopWhateverTheSceneOrder) {
  test::TestScene t;
  // Four overlapping buttons under their canvases; scene order alone would put Late on top.
  t.load(Json::parse(R"({
    "objects": [
      {"name": "Top", "components": [{"Canvas": {"sortingOrder": 2}}],
       "children": [{"name": "High", "position": [200, 200, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Button": {}}]}]},
      {"name": "World", "children": [
        {"name": "Dash", "components": [{"Canvas": {"sortingOrder": 1}}],
         "children": [{"name": "Middle", "position": [250, 200, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Button": {}}],
           "children": [{"name": "Inner", "components": [{"Canvas": {"sortingOrder": -5}}],
             "children": [{"name": "Nested", "position": [300, 220, 0], "components": [{"RectTransform": {"sizeDelta": [40, 40]}}, {"Button": {}}]}]}]}]}]},
      {"name": "Base", "components": [{"Canvas": {}}],
       "children": [{"name": "Early", "position": [300, 200, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Button": {}}]}]},
      {"name": "Also", "components": [{"Canvas": {}}],
       "children": [{"name": "Late", "position": [340, 200, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Button": {}}]}]},
      {"name": "Off", "components": [{"Canvas": {"sortingOrder": 9}}],
       "children": [{"name": "Hidden", "position": [360, 200, 0], "components": [{"RectTransform": {"sizeDelta": [60, 60]}}, {"Button": {}}]}]}
    ]})"));
  t.scene().find("Off")->getComponent<Canvas>()->setEnabled(false);
  struct Case {
    Vec2 point;
    const char* receiver;
  };
  const Case cases[] = {
      {{240, 200}, "High"},    // over Middle, which comes later in the scene
      {{290, 180}, "Middle"},  // over Early and Late, of a lower canvas
      {{300, 220}, "Nested"},  // over Early and Late: a canvas inside another goes with the outer one
      {{345, 200}, "Late"},    // Early and Late share an order: the later one is on top
      {{370, 180}, "Late"},    // a disabled canvas hides its buttons and takes no clicks
  };
  for (const Case& c : cases) {
    const GameObject* got = engine::WidgetPainter::receiverAt(t.scene(), c.point);
    EXPECT_EQ(got ? got->name() : "(none)", c.receiver) << c.point.x << ", " << c.point.y;
  }
  std::vector<std::string> order;
  for (const GameObject* o : engine::WidgetPainter::drawingOrder(t.scene()))
    if (o->getComponent<Button>()) order.push_back(o->name());
  EXPECT_EQ(order, (std::vector<std::string>{"Early", "Late", "Middle", "Nested", "High"}));
}

TEST(Window, OverlayLabelsRunningPastTheRightEdgeAreSetFlushWithIt) {
  Windowed w;
  ASSERT_NE(w.window, nullptr);
  // The day-night clock puts its labels 50 px from the right edge: too little for its text at the
  // size of labels 28 px high.
  w.scene->load(Json::parse(R"({"objects": [
      {"name": "Camera", "components": [{"Camera": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}}]},
      {"name": "Sun", "components": [{"Light": {"type": "Directional"}}, {"DayNightCycle": {"_guiHeight": 28}}]}]})"));
  w.scene->runtime().log().setSink([](const LogEntry&) {});
  std::vector<Shot> shots = film(w, 3, {3});
  ASSERT_EQ(shots.size(), 1u);
  const Shot& s = shots[0];
  ASSERT_FALSE(s.rgb.empty());
  auto rightmostLit = [&](int fromTop, int toTop) {
    int right = -1;
    for (int y = fromTop; y < toTop; ++y)
      for (int x = s.w - 120; x < s.w; ++x)
        if (Pixel p = s.at(x, s.h - 1 - y); p.r > 200 && p.g > 200 && p.b > 200) right = std::max(right, x);
    return right;
  };
  int day = rightmostLit(5, 23), clock = rightmostLit(28, 48);
  EXPECT_GT(clock, s.w - 12) << "the clock ends close to the edge";
  EXPECT_LT(clock, s.w - 2) << "and is not cut by it";
  EXPECT_NEAR(day, clock, 3) << "\"Day 1\" lines up with the clock";
}

TEST(Window, AFullScreenRequestNobodyGrantsLeavesTheWindowAsItIs) {
  Windowed w;  // 640 x 480 on a larger display
  ASSERT_NE(w.window, nullptr);
  if (engine::windowManagerRuns(SDL_GL_GetCurrentWindow())) GTEST_SKIP() << "a window manager runs";
  w.window->app().setResolution(1024, 576, true);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.window->frame());
  // SDL would otherwise take the window for the display's size, and every click would land where
  // the picture is not.
  EXPECT_EQ(w.window->app().screenWidth(), 640);
  EXPECT_EQ(w.window->app().screenHeight(), 480);
}

std::string pathOf(const GameObject& o) {
  std::string path = o.name();
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// About where a text's letters go: centred in its rectangle, wrapped at its width.
Rect inkOf(const Text& text, const RectTransform& rect) {
  Rect r = rect.screenRect();
  float size = static_cast<float>(text.fontSize) * rect.screenScale();
  float wide = 0.6f * size * static_cast<float>(text.text.size());
  float lines = std::ceil(wide / std::max(r.width, 1.0f));
  float w = std::min(wide, r.width), h = std::min(1.25f * size * lines, r.height);
  return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}

/// The controls and readouts that lie under `banner` in the scene as it stands.
std::set<std::string> underTheBanner(Scene& scene, const Rect& banner) {
  std::set<std::string> found;
  for (float y = banner.y + 1; y < banner.y + banner.height; y += 6)
    for (float x = banner.x + 1; x < banner.x + banner.width; x += 6)
      if (const GameObject* o = engine::WidgetPainter::receiverAt(scene, {x, y})) found.insert(pathOf(*o));
  for (GameObject* o : engine::WidgetPainter::drawingOrder(scene)) {
    const auto* text = o->getComponent<Text>();
    const auto* rect = o->getComponent<RectTransform>();
    if (text && rect && text->isActiveAndEnabled() && !text->text.empty() && overlaps(inkOf(*text, *rect), banner))
      found.insert(pathOf(*o) + " \"" + text->text + "\"");
  }
  return found;
}

bool isControl(const GameObject& o) {
  auto live = [](const SceneComponent* c) { return c && c->isActiveAndEnabled(); };
  return live(o.getComponent<Button>()) || live(o.getComponent<Toggle>()) || live(o.getComponent<EventTrigger>()) ||
         live(o.getComponent<Slider>()) || live(o.getComponent<Dropdown>()) || live(o.getComponent<InputField>());
}

/// What a screen shows of the layout: what lies under the banner, the widgets that reach past the
/// screen's edge and the pairs of controls that overlap, of those the player can reach (a panel
/// drawn over a control hides it).
struct Layout {
  std::set<std::string> underBanner, outside, overlapping;
};

Layout layoutOf(Scene& scene, const Rect& banner, float width, float height) {
  Layout l;
  l.underBanner = underTheBanner(scene, banner);
  std::vector<std::pair<std::string, Rect>> controls;
  for (GameObject* o : engine::WidgetPainter::drawingOrder(scene)) {
    const auto* rect = o->getComponent<RectTransform>();
    if (!rect || !rect->isActiveAndEnabled()) continue;
    const Rect r = rect->screenRect();
    if (r.width <= 0 || r.height <= 0) continue;
    if (r.x < -1 || r.y < -1 || r.x + r.width > width + 1 || r.y + r.height > height + 1) l.outside.insert(pathOf(*o));
    if (isControl(*o) && engine::WidgetPainter::receiverAt(scene, {r.x + r.width / 2, r.y + r.height / 2}) == o)
      controls.emplace_back(pathOf(*o), r);
  }
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const Rect &a = controls[i].second, &b = controls[j].second;
      const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
      const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
      if (w > 1 && h > 1) l.overlapping.insert(controls[i].first + " & " + controls[j].first);
    }
  return l;
}

std::string listOf(const std::set<std::string>& s) {
  std::string list;
  for (const std::string& f : s) list += "\n  " + f;
  return list;
}

// Every scene with the banner up, its panels shown in turn, on screens of 16:9, a phone's 19.5:9 and
// 4:3: no control or readout under the banner, and against the 1280 x 720 layout the game was drawn
// for, no widget pushed past the screen's edge and no two controls brought over each other.
TEST(Window, EveryScreenShapeKeepsTheBannerClearAndTheWidgetsOnScreenApart) {
  struct Screen {
    int width, height;
  };
  const Screen screens[] = {{1280, 720}, {1920, 1080}, {1560, 720}, {1024, 768}};
  std::map<std::string, Layout> drawnFor;  // at 1280 x 720, by scene and panel
  for (const Screen& screen : screens) {
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    SCOPED_TRACE(size);
    ShippedWindowed w(screen.width, screen.height);
    ASSERT_NE(w.window, nullptr);
    ASSERT_EQ(w.window->app().screenWidth(), screen.width);
    ASSERT_EQ(w.window->app().screenHeight(), screen.height);
    test::TestScene& t = *w.scene;
    t.runtime().ads().setSettings({"banner", "", "", "", ""});
    // The first scene's ad manager puts the banner up and keeps it through every later scene.
    ASSERT_TRUE(t.runtime().loadSceneNow("Profile"));
    auto banner = [&]() -> const engine::SimulatedAds::Banner* {
      for (const auto& b : t.runtime().ads().banners())
        if (b.visible()) return &b;
      return nullptr;
    };
    for (int i = 0; i < 300 && !banner(); ++i) ASSERT_TRUE(w.window->frame());
    ASSERT_TRUE(banner());
    const auto W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
    for (const char* name : {"Profile", "Start", "Garage", "Shop", "Day_Car", "Day_Scene"}) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(t.runtime().loadSceneNow(name));
      for (int i = 0; i < 150; ++i) ASSERT_TRUE(w.window->frame());
      ASSERT_TRUE(banner());
      const Rect where = engine::bannerRect(banner()->position, W, H);
      // The screen as it opens, then each of its panels in turn, as its button would open it.
      std::vector<GameObject*> panels{nullptr};
      for (GameObject* canvas : t.scene().roots())
        if (canvas->getComponent<Canvas>())
          for (Transform* c : canvas->transform().children())
            if (!c->gameObject().activeSelf()) panels.push_back(&c->gameObject());
      for (GameObject* panel : panels) {
        const std::string shown = std::string(name) + (panel ? "/" + panel->name() : "");
        SCOPED_TRACE(shown);
        if (panel) panel->setActive(true);
        ASSERT_TRUE(w.window->frame());
        const Layout l = layoutOf(t.scene(), where, W, H);
        if (panel) panel->setActive(false);
        EXPECT_TRUE(l.underBanner.empty()) << "under the banner:" << listOf(l.underBanner);
        auto [base, first] = drawnFor.try_emplace(shown, l);
        if (first) continue;
        std::set<std::string> pushedOut, broughtOver;
        std::ranges::set_difference(l.outside, base->second.outside, std::inserter(pushedOut, pushedOut.end()));
        std::ranges::set_difference(l.overlapping, base->second.overlapping,
                                    std::inserter(broughtOver, broughtOver.end()));
        EXPECT_TRUE(pushedOut.empty()) << "past the screen's edge:" << listOf(pushedOut);
        EXPECT_TRUE(broughtOver.empty()) << "controls brought over each other:" << listOf(broughtOver);
      }
    }
  }
}

}  // namespace
}  // namespace bus
