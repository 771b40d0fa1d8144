// Where widgets land on the screen: in their canvas's pixels, whatever carries the canvas.
#include <gtest/gtest.h>

#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "support/TestScene.h"

namespace bus {
namespace {

void expectRect(Rect r, Rect want, const char* what) {
  EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(r.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(r.height, want.height, 1e-3f) << what;
}

struct WidgetRect : ::testing::Test {
  test::TestScene t;

  RectTransform& widget(GameObject& o, Vec3 at, Vec2 size) {
    o.transform().setLocalPosition(at);
    auto& r = o.addComponent<RectTransform>();
    r.sizeDelta = size;
    return r;
  }
};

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
  r.pivot = {0, 0};
  expectRect(r.screenRect(), {120, 80, 100, 60}, "pivot at the bottom-left corner");
}

}  // namespace
}  // namespace bus
