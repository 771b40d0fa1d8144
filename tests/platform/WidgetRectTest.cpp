// Where widgets land on the screen: in their canvas's pixels, whatever carries the canvas.
#include <gtest/gtest.h>

#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// Compares each field within a thousandth, because scaled places such as 1142 * 0.8 need not equal
// 913.6 exactly as floats. EXPECT lets the other fields and the later table rows run after a miss.
void expectRect(Rect r, Rect want, const char* what) {
  EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(r.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(r.height, want.height, 1e-3f) << what;
}

struct WidgetRect : ::testing::Test {
  test::TestScene t;

  // Leaves the pivot and anchors at their defaults. The expected numbers rest on a pivot in the
  // middle: a 160 x 40 widget at (1100, 80) has its corner at (1100 - 80, 80 - 20) = (1020, 60).
  RectTransform& widget(GameObject& o, Vec3 at, Vec2 size) {
    o.transform().setLocalPosition(at);
    auto& r = o.addComponent<RectTransform>();
    r.sizeDelta = size;
    return r;
  }
};

// The Canvas sits on the dashboard, so the bus's place, turn and scale and the dashboard's own
// offset must all drop out of the result.
TEST_F(WidgetRect, ACanvasCarriedThroughTheWorldKeepsItsWidgetsInPlace) {
  // A dashboard on a bus that has driven off and turned.
  GameObject& bus = t.object("Bus");
  bus.transform().setLocalPosition({5, 0.4f, 300});
  bus.transform().setLocalEulerAngles({0, 90, 0});
  bus.transform().setLocalScale({2, 2, 2});
  GameObject& dash = t.object("Dashboard", &bus);
  dash.transform().setLocalPosition({1, 2, 3});
  dash.addComponent<Canvas>();
  GameObject& speed = t.object("kmh", &dash);
  expectRect(widget(speed, {1100, 80, 0}, {160, 40}).screenRect(), {1020, 60, 160, 40}, "canvas child");
  GameObject& unit = t.object("Unit", &speed);
  // Places add up below the canvas: (1100 + 50, 80 - 10) is the centre, and half of 40 x 20 comes
  // off it.
  expectRect(widget(unit, {50, -10, 0}, {40, 20}).screenRect(), {1130, 60, 40, 20}, "grandchild");
}

TEST_F(WidgetRect, NestedWidgetsOffsetScaleAndTurnAboutTheirParentsPivot) {
  GameObject& canvas = t.object("Canvas");
  canvas.addComponent<Canvas>();
  GameObject& wheel = t.object("Wheel", &canvas);
  widget(wheel, {200, 180, 0}, {260, 260});
  GameObject& mark = t.object("Mark", &wheel);
  RectTransform& markRect = widget(mark, {0, 110, 0}, {20, 20});
  struct Case {
    Vec3 wheelEuler, wheelScale;
    Rect want;
    const char* what;
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 1, 1}, {190, 280, 20, 20}, "offset from the pivot"},
      {{0, 0, 0}, {0.5f, 0.5f, 1}, {195, 230, 10, 10}, "a half-size parent halves offset and size"},
      {{0, 0, -90}, {1, 1, 1}, {300, 170, 20, 20}, "a wheel turned clockwise carries its mark to the right"},
  };
  // Only the wheel changes between rows, so screenRect() must follow a parent altered after the
  // mark was set up. Turned by -90 degrees, the offset (0, 110) becomes (110, 0), which puts the
  // mark's centre at (310, 180) and its corner at (300, 170).
  for (const auto& c : cases) {
    wheel.transform().setLocalEulerAngles(c.wheelEuler);
    wheel.transform().setLocalScale(c.wheelScale);
    expectRect(markRect.screenRect(), c.want, c.what);
  }
}

TEST_F(WidgetRect, WithoutACanvasTheWorldPlaceIsTheScreenPlace) {
  GameObject& holder = t.object("Holder");
  holder.transform().setLocalPosition({100, 50, 0});
  GameObject& panel = t.object("Panel", &holder);
  RectTransform& r = widget(panel, {20, 30, 0}, {100, 60});
  // Nothing comes off for the size now, so (100 + 20, 50 + 30) is the corner itself; a centred
  // pivot would give (70, 50).
  r.pivot = {0, 0};
  expectRect(r.screenRect(), {120, 80, 100, 60}, "pivot at the bottom-left corner");
}

// A canvas drawn for 1280 x 720 on other screens: matched by height down to 16:9 and by width
// below it; each widget keeps to the edge it sits near, the centre, or the backdrop it lies on.
TEST_F(WidgetRect, OnOtherScreensWidgetsScaleAndKeepToTheirEdges) {
  GameObject& canvas = t.object("Canvas");
  canvas.addComponent<Canvas>();
  auto at = [&](const char* name, Vec3 p, Vec2 size, GameObject* parent = nullptr) -> RectTransform& {
    return widget(t.object(name, parent ? parent : &canvas), p, size);
  };
  RectTransform& gas = at("Gas", {1196, 142, 0}, {108, 220});
  RectTransform& middle = at("Middle", {640, 644, 0}, {330, 40});
  RectTransform& left = at("Left", {58, 682, 0}, {96, 48});
  RectTransform& road = at("Road", {640, 50, 0}, {1280, 100});
  GameObject& backdrop = t.object("Backdrop", &canvas);
  widget(backdrop, {116, 475, 0}, {228, 372});
  backdrop.addComponent<Image>();
  GameObject& group = t.object("Group", &canvas);  // groups without a rectangle of their own
  // The switch's centre, 314, lies in the lower half of the 720-high canvas, but the backdrop
  // under it spans 289 to 661, nearer the top. It must follow the backdrop though it is not its
  // child.
  RectTransform& onBackdrop = at("Switch", {170, 314, 0}, {100, 40}, &group);
  RectTransform& pinned = at("Pinned", {640, 360, 0}, {100, 100});
  // By its place in the centre it would move half the spare width, to 730. Anchored to the right
  // it takes all 280, from 590 to 870.
  pinned.anchorMin = pinned.anchorMax = {1, 0};
  struct Case {
    int width, height;
    const RectTransform* widget;
    Rect want;
    const char* what;
  };
  // At 1024 x 768 the scale is 1024 / 1280 = 0.8, which makes the screen 960 canvas units high,
  // 240 more than drawn. Widgets near the top gain all of it: (624 + 240) * 0.8 = 691.2 for the
  // middle one.
  const Case cases[] = {
      {1280, 720, &gas, {1142, 32, 108, 220}, "the reference screen: as placed"},
      {1920, 1080, &gas, {1713, 48, 162, 330}, "16:9 larger: scaled by 1.5"},
      {1560, 720, &gas, {1422, 32, 108, 220}, "19.5:9: near the right edge, it keeps to it"},
      {1560, 720, &middle, {615, 624, 330, 40}, "centred, it moves half as far"},
      {1560, 720, &left, {10, 658, 96, 48}, "near the left edge, it stays"},
      {1560, 720, &road, {0, 0, 1560, 100}, "spanning the screen, it stretches"},
      {1560, 720, &pinned, {870, 310, 100, 100}, "an anchor set in the scene holds"},
      {1024, 768, &gas, {913.6f, 25.6f, 86.4f, 176}, "4:3: matched by width, kept to the bottom-right"},
      {1024, 768, &middle, {380, 691.2f, 264, 32}, "near the top of the taller screen"},
      {1024, 768, &onBackdrop, {96, 427.2f, 80, 32}, "on a backdrop near the top, it moves with it"},
  };
  for (const Case& c : cases) {
    // One scene is resized row after row, so each result must come from the places set above and
    // not from the previous size.
    t.app()->setResolution(c.width, c.height, false);
    expectRect(c.widget->screenRect(), c.want, c.what);
  }
}

}  // namespace
}  // namespace bus
