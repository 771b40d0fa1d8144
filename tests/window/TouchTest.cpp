// Fingers and the pointer on the window: touches reach the input port and work the on-screen controls.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "driving/InputSystem.h"
#include "driving/VehicleController2017.h"
#include "driving/kmh.h"
#include "driving/spbu.h"
#include "engine/window/Window.h"
#include "platform/ReflectJson.h"
#include "platform/physics/Collider.h"
#include "platform/widgets/Text.h"
#include "support/TestScene.h"
#include "window/WindowFixtures.h"

namespace bus {
namespace {

void pushFinger(SDL_EventType type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

TEST(Window, FingersReachTheInputPortAsTouchesSeveralAtOnce) {
  Windowed win;
  ASSERT_NE(win.window, nullptr);
  test::TestScene& t = *win.scene;
  engine::Window& window = *win.window;
  ASSERT_TRUE(window.frame());
  // Two fingers on the pedals: each went down, and one slid in the same frame, in pixels from the
  // bottom-left of the 640 × 480 window.
  pushFinger(SDL_FINGERDOWN, 501, 0.25f, 0.75f);
  pushFinger(SDL_FINGERDOWN, 502, 0.75f, 0.75f);
  pushFinger(SDL_FINGERMOTION, 502, 0.75f, 0.5f);
  ASSERT_TRUE(window.frame());
  const Input& in = t.runtime().input();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.getTouch(1).phase, TouchPhase::Began);
  EXPECT_NE(in.getTouch(0).fingerId, in.getTouch(1).fingerId);
  EXPECT_EQ(in.getTouch(0).position, (Vec2{160, 120}));
  EXPECT_EQ(in.getTouch(1).position, (Vec2{480, 240}));
  // Held, they stay; one moves, then both come up.
  ASSERT_TRUE(window.frame());
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
  pushFinger(SDL_FINGERMOTION, 501, 0.5f, 0.75f);
  ASSERT_TRUE(window.frame());
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.getTouch(0).position, (Vec2{320, 120}));
  pushFinger(SDL_FINGERUP, 501, 0.5f, 0.75f);
  pushFinger(SDL_FINGERUP, 502, 0.75f, 0.5f);
  ASSERT_TRUE(window.frame());
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
  ASSERT_TRUE(window.frame());
  EXPECT_EQ(in.touchCount(), 0);
}

// The window's fingers work the on-screen controls each as its own pointer: one holds the gas while
// another brakes and lifts, and a third taps a switch, on a 19.5:9 screen whose pedals keep to its
// right edge.
TEST(Window, EachFingerWorksItsOwnControlThroughTheWindowsTouchEvents) {
  Windowed win({}, 1560, 720);
  ASSERT_NE(win.window, nullptr);
  test::TestScene& t = *win.scene;
  t.load(Json::parse(R"({"objects": [
    {"name": "Main", "components": [{"MainUtility": {}}]},
    {"name": "Purse", "components": [{"T_Money": {"totalMoneyKey": "Money"}}]},
    {"name": "GasOn"}, {"name": "BrakeOn"},
    {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
      {"name": "Gas", "position": [1196, 142, 0], "components": [{"RectTransform": {"sizeDelta": [108, 220]}}, {"Image": {}},
        {"EventTrigger": {"pointerDown": [{"target": {"ref": "Main"}, "component": "MainUtility", "operation": "SetTrue", "arg": {"ref": "GasOn"}}],
                          "pointerUp": [{"target": {"ref": "Main"}, "component": "MainUtility", "operation": "SetFalse", "arg": {"ref": "GasOn"}}]}}]},
      {"name": "Brake", "position": [1064, 110, 0], "components": [{"RectTransform": {"sizeDelta": [128, 156]}}, {"Image": {}},
        {"EventTrigger": {"pointerDown": [{"target": {"ref": "Main"}, "component": "MainUtility", "operation": "SetTrue", "arg": {"ref": "BrakeOn"}}],
                          "pointerUp": [{"target": {"ref": "Main"}, "component": "MainUtility", "operation": "SetFalse", "arg": {"ref": "BrakeOn"}}]}}]},
      {"name": "Door", "position": [62, 600, 0], "components": [{"RectTransform": {"sizeDelta": [100, 40]}}, {"Image": {}},
        {"Button": {"onClick": [{"target": {"ref": "Purse"}, "component": "T_Money", "operation": "ChangeMoney", "arg": 1}]}}]}
    ]}]})"));
  GameObject* gas = t.scene().find("GasOn");
  GameObject* brake = t.scene().find("BrakeOn");
  ASSERT_TRUE(gas && brake);
  gas->setActive(false);
  brake->setActive(false);
  engine::Window& window = *win.window;
  ASSERT_TRUE(window.frame());
  const int money = t.store().getInt("Money");
  // Where a widget placed at (x, y) of the 1280 x 720 reference shows, as SDL's fractions of the
  // window from its top-left: the pedals moved right with the screen's edge.
  auto fx = [](float x, bool right) { return (x + (right ? 280.0f : 0.0f)) / 1560; };
  auto fy = [](float y) { return 1 - y / 720; };
  pushFinger(SDL_FINGERDOWN, 701, fx(1196, true), fy(142));
  ASSERT_TRUE(window.frame());
  EXPECT_TRUE(gas->activeSelf());
  pushFinger(SDL_FINGERDOWN, 702, fx(1064, true), fy(110));
  ASSERT_TRUE(window.frame());
  EXPECT_TRUE(gas->activeSelf() && brake->activeSelf()) << "a second finger brakes while the first holds the gas";
  pushFinger(SDL_FINGERUP, 702, fx(1064, true), fy(110));
  ASSERT_TRUE(window.frame());
  EXPECT_TRUE(gas->activeSelf()) << "lifting the braking finger leaves the gas held";
  EXPECT_FALSE(brake->activeSelf());
  pushFinger(SDL_FINGERDOWN, 703, fx(62, false), fy(610));
  ASSERT_TRUE(window.frame());
  pushFinger(SDL_FINGERUP, 703, fx(62, false), fy(610));
  ASSERT_TRUE(window.frame());
  EXPECT_EQ(t.store().getInt("Money"), money + 1) << "a third finger taps the switch";
  pushFinger(SDL_FINGERDOWN, 704, fx(62, false), fy(590));
  pushFinger(SDL_FINGERUP, 704, fx(62, false), fy(590));
  ASSERT_TRUE(window.frame());
  ASSERT_TRUE(window.frame());
  EXPECT_EQ(t.store().getInt("Money"), money + 2) << "a tap quicker than a frame";
  EXPECT_TRUE(gas->activeSelf());
  pushFinger(SDL_FINGERUP, 701, fx(1196, true), fy(142));
  ASSERT_TRUE(window.frame());
  EXPECT_FALSE(gas->activeSelf());
}

// At the pumps of the driving scene, clicks on the window reach the refuel panel, and the bus
// drives on from there on the window's own pedal.
TEST(Window, TheFuelStationsRefuelTakesAClickAndTheBusDrivesOnFromTheGasPedal) {
  ShippedWindowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
  ASSERT_TRUE(t.runtime().loadSceneNow("Day_Scene"));
  // Until the start's fade has gone from over the screen.
  for (int i = 0; i < 600 && (i < 3 || t.scene().find("Menu/StartFade")); ++i) ASSERT_TRUE(w.window->frame());
  ASSERT_FALSE(t.scene().find("Menu/StartFade"));
  auto* car = t.scene().findObjectOfType<VehicleController2017>();
  auto* input = t.scene().findObjectOfType<InputSystem>();
  auto* station = t.scene().findObjectOfType<spbu>();
  ASSERT_TRUE(car && input && station);
  // The drive in is the headless tests'; here the station takes the bus as its zone would.
  Collider* body = nullptr;
  for (Collider* c : t.scene().findObjectsOfType<Collider>())
    if (!body && !c->isTrigger && c->gameObject().compareTag("Player")) body = c;
  ASSERT_TRUE(body);
  kmh& tank = *car->gameObject().getComponent<kmh>();
  tank.bensin = tank.max / 2;
  const int balance = t.store().getInt("rp");
  station->onZoneEnter(*body);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.window->frame());
  ASSERT_TRUE(t.scene().find("Canvas/RefuelPanel"));
  EXPECT_FALSE(t.scene().find("Canvas/Controls"));
  EXPECT_TRUE(input->handBrake);

  // REFUEL, where the panel shows it on a 1280 × 720 screen.
  pushMouse(SDL_MOUSEMOTION, 520, 435);
  ASSERT_TRUE(w.window->frame());
  pushMouse(SDL_MOUSEBUTTONDOWN, 520, 435);
  ASSERT_TRUE(w.window->frame());
  pushMouse(SDL_MOUSEBUTTONUP, 520, 435);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.window->frame());
  EXPECT_FALSE(t.scene().find("Canvas/RefuelPanel"));
  ASSERT_TRUE(t.scene().find("Canvas/Controls"));
  EXPECT_FALSE(input->handBrake);
  EXPECT_NEAR(tank.bensin, tank.max, 0.1f);
  // The half tank is paid for (the few frames' burn may add a rupiah), and the screen says so.
  const int paid = balance - t.store().getInt("rp");
  EXPECT_NEAR(paid, tank.max / 2 * static_cast<float>(station->pricePerLitre), 1.0f);
  EXPECT_GT(paid, 0);
  GameObject* receipt = t.scene().find("RouteCanvas/FuelReceipt");
  ASSERT_TRUE(receipt);
  EXPECT_EQ(receipt->getComponent<Text>()->text.rfind("Paid Rp. " + std::to_string(paid) + " for ", 0), 0u);

  // Two seconds on the GAS pedal.
  const Vec3 from = car->transform().position();
  pushMouse(SDL_MOUSEMOTION, 1196, 578);
  ASSERT_TRUE(w.window->frame());
  pushMouse(SDL_MOUSEBUTTONDOWN, 1196, 578);
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(w.window->frame());
  pushMouse(SDL_MOUSEBUTTONUP, 1196, 578);
  ASSERT_TRUE(w.window->frame());
  EXPECT_GT(Vec3::Distance(car->transform().position(), from), 1.0f);
  EXPECT_GT(car->currentSpeed, 2);
}

TEST(Window, AGasPedalHeldFromTheSceneStartDrivesOnceTheGetReadyVeilLiftsButADragOntoItDoesNot) {
  ShippedWindowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
  // The finger lands on GAS as the scene comes up: under the start's veil, before the scene's
  // reload on entry, and stays there.
  t.runtime().loadScene("Day_Scene");
  ASSERT_TRUE(w.window->frame());
  pushMouse(SDL_MOUSEMOTION, 1196, 578);
  pushMouse(SDL_MOUSEBUTTONDOWN, 1196, 578);
  ASSERT_TRUE(w.window->frame());
  ASSERT_TRUE(t.scene().find("Menu/StartFade")) << "the press went down under the veil";
  for (int i = 0; i < 600 && (i < 3 || t.scene().find("Menu/StartFade")); ++i) ASSERT_TRUE(w.window->frame());
  ASSERT_FALSE(t.scene().find("Menu/StartFade"));
  auto* car = t.scene().findObjectOfType<VehicleController2017>();
  auto* input = t.scene().findObjectOfType<InputSystem>();
  ASSERT_TRUE(car && input);
  const Vec3 from = car->transform().position();
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(w.window->frame());
  EXPECT_EQ(input->motorInput, 1.0f);
  EXPECT_GT(Vec3::Distance(car->transform().position(), from), 1.0f);
  pushMouse(SDL_MOUSEBUTTONUP, 1196, 578);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(w.window->frame());
  EXPECT_EQ(input->motorInput, 0.0f);

  // A finger that went down on the road and slides onto the pedal is steering the view, not driving.
  pushMouse(SDL_MOUSEMOTION, 700, 300);
  ASSERT_TRUE(w.window->frame());
  pushMouse(SDL_MOUSEBUTTONDOWN, 700, 300);
  ASSERT_TRUE(w.window->frame());
  pushMouse(SDL_MOUSEMOTION, 1196, 578);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(w.window->frame());
  EXPECT_EQ(input->motorInput, 0.0f);
  pushMouse(SDL_MOUSEBUTTONUP, 1196, 578);
  ASSERT_TRUE(w.window->frame());
}

}  // namespace
}  // namespace bus
