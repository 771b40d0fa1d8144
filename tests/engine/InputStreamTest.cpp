// The input stream: what every source writes reaches the scene the same way, after the frame's
// onBegin calls; keyboard axes, blocked canvases, scripted hits and bounded frame times.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/headless/InputScript.h"
#include "platform/ReflectJson.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/WheelCollider.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"
#include "support/TestScene.h"

namespace bus {
namespace {

using engine::InputEvent;

// Parses a script and installs it as the feed. The feed keeps a reference, so the caller's script
// must live as long as the stepping. A failed ASSERT leaves only this function, not the test that
// called it.
void play(test::TestScene& t, engine::InputScript& script, const char* text) {
  std::string error;
  ASSERT_TRUE(engine::InputScript::parse(text, 1.0f / 60, script, error)) << error;
  t.runtime().setInputFeed([&script](engine::Runtime& rt) { script.apply(rt); });
}

TEST(InputStream, APressOnTheFirstFrameMeetsAPurseThatHasReadItsBalance) {
  test::TestScene t;
  // Stored before the scene loads, so that the purse finds 500 when it begins. A press handled
  // before that reading would not end in 501.
  t.store().setInt("Money", 500);
  t.load(Json::parse(R"({"objects": [
    {"name": "Purse", "components": [{"T_Money": {"totalMoneyKey": "Money"}}]},
    {"name": "Earn", "components": [{"Button": {"onClick": [
      {"target": {"ref": "Purse"}, "component": "T_Money", "operation": "ChangeMoney", "arg": 1}]}}]}]})"));
  engine::InputScript script;
  play(t, script, "1 press Earn");
  t.step();
  EXPECT_EQ(t.store().getInt("Money"), 501) << "the press came after the purse's onBegin";
}

TEST(InputStream, ArrowKeysMoveTheKeyboardAxesSmoothlyAndASetAxisStillCounts) {
  test::TestScene t;
  const Input& in = t.runtime().input();
  t.events().push(InputEvent::keyEvent(Key::UpArrow, true));
  // Ten frames at 3 units a second move the axis 10 × 3 / 60 = 0.5. Twenty more would make 1.5,
  // but the axis stops at 1.
  t.step(10);
  EXPECT_NEAR(in.getAxis("Vertical"), 0.5f, 1e-5f) << "3 units a second";
  t.step(20);
  EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 1);
  t.events().push(InputEvent::keyEvent(Key::UpArrow, false));
  t.events().push(InputEvent::keyEvent(Key::S, true));
  // The axis stood at 1. Easing down would give 0.95; the snap to 0 followed by one step of 3 / 60
  // gives −0.05.
  t.step();
  EXPECT_NEAR(in.getAxis("Vertical"), -0.05f, 1e-5f) << "turning round snaps through 0";
  t.events().push(InputEvent::keyEvent(Key::S, false));
  // With no key held the axis returns to 0 and stops there, without swinging to the other side.
  t.step(2);
  EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 0);
  t.events().push(InputEvent::keyEvent(Key::A, true));
  t.events().push(InputEvent::axisEvent("Horizontal", 0.8f));
  // After two frames the key has reached only −0.1, so the larger 0.8 wins. Thirty frames later
  // the key stands at −1 and takes over, with no new axis event in between.
  t.step(2);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.8f) << "a set axis beats a weaker key";
  t.step(30);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -1) << "and a stronger key beats it";
}

// Sends the same four events with the canvas off and then on. Blocked events must be dropped and
// not kept for later: a delayed first press would flip the toggle a second time and leave it off.
TEST(InputStream, ADisabledCanvasKeepsEveryWidgetEventFromItsWidgets) {
  test::TestScene t;
  t.load(Json::parse(R"({"objects": [
    {"name": "Ui", "components": [{"Canvas": {}}], "children": [
      {"name": "Panel", "children": [
        {"name": "Check", "components": [{"Toggle": {}}]},
        {"name": "Name", "components": [{"InputField": {}}]},
        {"name": "Car", "components": [{"Dropdown": {"options": ["a", "b"]}}]},
        {"name": "Volume", "components": [{"Slider": {}}]}]}]}]})"));
  auto* toggle = t.scene().find("Ui/Panel/Check")->getComponent<Toggle>();
  auto* field = t.scene().find("Ui/Panel/Name")->getComponent<InputField>();
  auto* list = t.scene().find("Ui/Panel/Car")->getComponent<Dropdown>();
  auto* slider = t.scene().find("Ui/Panel/Volume")->getComponent<Slider>();
  // Pushes one event for each kind of widget and steps once, so all four are handled in the same
  // frame.
  auto send = [&] {
    t.events().push(InputEvent::objectEvent(InputEvent::Kind::Press, "Ui/Panel/Check"));
    InputEvent type = InputEvent::objectEvent(InputEvent::Kind::Type, "Ui/Panel/Name");
    type.text = "Ana";
    t.events().push(type);
    InputEvent choose = InputEvent::objectEvent(InputEvent::Kind::Choose, "Ui/Panel/Car");
    choose.number = 1;
    t.events().push(choose);
    InputEvent slide = InputEvent::objectEvent(InputEvent::Kind::Slide, "Ui/Panel/Volume");
    slide.x = 0.5f;
    t.events().push(slide);
    t.step();
  };
  t.scene().find("Ui")->getComponent<Canvas>()->setEnabled(false);
  send();
  EXPECT_FALSE(toggle->isOn);
  EXPECT_EQ(field->text, "");
  EXPECT_EQ(list->value, 0);
  EXPECT_EQ(slider->value, 0);
  t.scene().find("Ui")->getComponent<Canvas>()->setEnabled(true);
  send();
  EXPECT_TRUE(toggle->isOn);
  EXPECT_EQ(field->text, "Ana");
  EXPECT_EQ(list->value, 1);
  EXPECT_EQ(slider->value, 0.5f);
}

// Keeps the speed of each hit, so a test sees both how often onHit came and with what relative
// velocity.
class HitCounter : public SceneComponent {
 public:
  std::vector<float> speeds;
  void onHit(const Collision& hit) override { speeds.push_back(hit.relativeVelocity.magnitude()); }
};

TEST(InputStream, AScriptedHitReachesTheColliderAndItsBody) {
  test::TestScene t;
  // The body sits on the parent and the collider on the child. One scripted hit must reach a
  // component on each of them once, with the same speed. Air has a listener but no collider, so
  // its hit ends in the log.
  GameObject& bus = t.object("Bus");
  auto& onBody = bus.addComponent<HitCounter>();
  bus.addComponent<RigidBody>();
  GameObject& bumper = t.object("Bumper", &bus);
  bumper.addComponent<BoxCollider>();
  auto& onCollider = bumper.addComponent<HitCounter>();
  t.object("Air").addComponent<HitCounter>();
  engine::InputScript script;
  play(t, script, "2 hit Bus/Bumper 12.5\n3 hit Air 4\n");
  t.step(3);
  EXPECT_EQ(onCollider.speeds, std::vector<float>{12.5f});
  EXPECT_EQ(onBody.speeds, std::vector<float>{12.5f});
  EXPECT_TRUE(t.log().contains("hit Air 4: no active collider at \"Air\""));
}

// Skid and surface logic can be driven without terrain: a script says what a wheel stands on.
TEST(InputStream, AScriptSetsAWheelsGroundHitForItsFrame) {
  test::TestScene t;
  GameObject& wheel = t.object("Wheel");
  auto& w = wheel.addComponent<WheelCollider>();
  GameObject& grass = t.object("Grass");
  grass.setTag("Grass");
  grass.addComponent<BoxCollider>();
  engine::InputScript script;
  // A ground line gives the wheel, its forward and sideways slip and the object beneath it, or
  // "none" for no contact. The last two lines name a missing ground and a missing wheel, which are
  // logged under different messages.
  play(t, script,
       "1 ground Wheel 0.5 -2 Grass\n2 ground Wheel none\n3 ground Wheel 0 1 Sky\n4 ground Nowhere none\n");
  t.step();
  WheelHit hit;
  ASSERT_TRUE(w.GetGroundHit(hit));
  EXPECT_FLOAT_EQ(hit.forwardSlip, 0.5f);
  EXPECT_FLOAT_EQ(hit.sidewaysSlip, -2);
  // Checked before the collider is followed to its object for the tag.
  ASSERT_NE(hit.collider.get(), nullptr);
  EXPECT_EQ(hit.collider->gameObject().tag(), "Grass");
  t.step();
  EXPECT_FALSE(w.GetGroundHit(hit)) << "no contact";
  t.step(2);
  EXPECT_TRUE(t.log().contains("ground Wheel 0 1 Sky: no active collider at \"Sky\""));
  EXPECT_TRUE(t.log().contains("ground Nowhere none: no active wheel collider at \"Nowhere\""));
}

TEST(InputStream, AFrameTakesTheTimeItIsGivenUpToTheBound) {
  test::TestScene t;
  std::vector<float> seen;
  // A frame recorded without a time would appear as −1 in the list.
  t.runtime().setInputRecorder(
      [&](int, const engine::FrameInput& f) { seen.push_back(f.seconds.value_or(-1)); });
  t.events().setFrameSeconds(0.05f);
  t.step();
  EXPECT_FLOAT_EQ(t.time().unscaledDeltaTime, 0.05f);
  EXPECT_EQ(t.runtime().physicsStepsLastFrame(), 2);
  t.events().setFrameSeconds(0);  // the same instant twice
  t.step();
  EXPECT_EQ(t.time().unscaledDeltaTime, 0.0f);
  EXPECT_EQ(t.runtime().physicsStepsLastFrame(), 0);
  // Two separate bounds apply: the 3 s are cut to 1 s of frame time, and the physics runs 8 steps
  // at most. The recorder notes the 1, the time used, not the 3 that was asked.
  t.events().setFrameSeconds(3.0f);  // past the longest frame
  t.step();
  EXPECT_FLOAT_EQ(t.time().unscaledDeltaTime, 1.0f);
  EXPECT_EQ(t.runtime().physicsStepsLastFrame(), 8) << "a long frame still runs at most its steps";
  // The time given earlier was used up by its frame, so this one falls back to 1/60.
  t.step();
  EXPECT_FLOAT_EQ(t.time().unscaledDeltaTime, 1.0f / 60) << "with no time of its own, the fixed one";
  EXPECT_EQ(seen, (std::vector<float>{0.05f, 0, 1, 1.0f / 60})) << "a recording keeps the times used";
}

// Fingers on the screen's controls, through the input stream as the window and scripts send them:
// each finger is a pointer of its own, and a fingertip reaches a small control from beside it.
struct Fingers : ::testing::Test {
  test::TestScene t;
  engine::InputScript script;
  // The pedals switch GasOn and BrakeOn, which serve as lamps for what is held. The two switches
  // add 1 and 100 to the purse, so the balance tells which one was pressed. Modal comes last among
  // the canvas's children and is drawn over all of them; it covers the whole 1280 × 720 screen.
  const Json doc = Json::parse(R"({"objects": [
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
        {"name": "Backdrop", "position": [116, 500, 0], "components": [{"RectTransform": {"sizeDelta": [228, 300]}}, {"Image": {}}]},
        {"name": "Door", "position": [62, 600, 0], "components": [{"RectTransform": {"sizeDelta": [100, 40]}}, {"Image": {}},
          {"Button": {"onClick": [{"target": {"ref": "Purse"}, "component": "T_Money", "operation": "ChangeMoney", "arg": 1}]}}]},
        {"name": "Lamps", "position": [62, 500, 0], "components": [{"RectTransform": {"sizeDelta": [100, 40]}}, {"Image": {}},
          {"Button": {"onClick": [{"target": {"ref": "Purse"}, "component": "T_Money", "operation": "ChangeMoney", "arg": 100}]}}]},
        {"name": "Modal", "position": [640, 360, 0], "components": [{"RectTransform": {"sizeDelta": [1280, 720]}}, {"Image": {}}]}
      ]}]})");
  void SetUp() override {
    // The balance is set once here and not in load(), so a reload in the middle of a test keeps
    // the money earned so far.
    t.store().setInt("Money", 0);
    load();
  }
  /// Loads the scene, again for a reload, with its lamps off and no modal.
  void load() {
    t.load(doc);
    // A load makes new objects, so the pointers to the modal and the lamps have to be looked up
    // again each time.
    modal = t.scene().find("Canvas/Modal");
    ASSERT_TRUE(modal);
    modal->setActive(false);
    for (const char* name : {"GasOn", "BrakeOn"}) {
      lamps[name] = t.scene().find(name);
      ASSERT_TRUE(lamps[name]);
      // The lamps are active in the document and must be put out, or a pedal would seem held from
      // the start.
      lamps[name]->setActive(false);
    }
  }
  GameObject* modal = nullptr;
  // Reads the lamp's own flag. A name other than GasOn or BrakeOn throws from at().
  bool shows(const char* name) { return lamps.at(name)->activeSelf(); }
  std::map<std::string, GameObject*> lamps;
  void run(const char* text) {
    std::string error;
    ASSERT_TRUE(engine::InputScript::parse(text, 1.0f / 60, script, error)) << error;
    t.runtime().setInputFeed([this](engine::Runtime& rt) { script.apply(rt); });
  }
};

// The steps stop one frame after the events they check: frames 2, 4, 6, 11 and 13. By frame 11
// finger 3 has tapped the switch and earned 1, while finger 4 went down on it in frame 9 but
// lifted at (600, 300) and earned nothing.
TEST_F(Fingers, EachFingerHoldsOrPressesItsOwnControl) {
  run(R"(1 touch 1 began 1196 142
         3 touch 2 began 1064 110
         5 touch 2 ended 1064 110
         7 touch 3 began 62 600
         8 touch 3 ended 62 600
         9 touch 4 began 62 600
         10 touch 4 ended 600 300
         12 touch 1 ended 1196 142)");
  t.step(2);
  EXPECT_TRUE(shows("GasOn"));
  t.step(2);
  EXPECT_TRUE(shows("GasOn") && shows("BrakeOn")) << "a second finger brakes while the first holds the gas";
  t.step(2);
  EXPECT_TRUE(shows("GasOn")) << "lifting the braking finger leaves the gas held";
  EXPECT_FALSE(shows("BrakeOn"));
  t.step(5);
  EXPECT_EQ(t.store().getInt("Money"), 1)
      << "a third finger taps a switch; a finger slid off it presses nothing";
  EXPECT_TRUE(shows("GasOn"));
  t.step(2);
  EXPECT_FALSE(shows("GasOn"));
}

TEST_F(Fingers, AFingertipBesideASmallSwitchReachesTheNearestUnlessAPanelCoversIt) {
  // 720 rows taken for a phone's 65 mm: 9 mm is about 100 rows, so each 40-row switch reaches 30
  // rows above and below itself.
  struct Case {
    Vec2 at;
    bool modal;
    int money;
    const char* what;
  };
  // The upper switch covers rows 580 to 620 and the lower one 480 to 520. Row 640 is 20 above the
  // upper switch and within reach, row 660 is 40 above and out of it. Row 535 is 15 from the lower
  // switch and 45 from the upper, and row 565 is the reverse.
  const Case cases[] = {
      {{62, 640}, false, 1, "above the switch, on its backdrop"},
      {{62, 535}, false, 100, "nearer the lower switch"},
      {{62, 565}, false, 1, "nearer the upper switch"},
      {{62, 660}, false, 0, "beyond a fingertip's reach"},
      {{62, 600}, true, 0, "a panel drawn over the switch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The purse keeps its money from row to row, so each case is judged by the difference.
    const int before = t.store().getInt("Money");
    modal->setActive(c.modal);
    t.events().push(InputEvent::touchEvent(5, TouchPhase::Began, c.at));
    t.step();
    t.events().push(InputEvent::touchEvent(5, TouchPhase::Ended, c.at));
    t.step();
    EXPECT_EQ(t.store().getInt("Money") - before, c.money);
  }
  const int before = t.store().getInt("Money");
  modal->setActive(false);
  // The same spot on the upper switch that other fingers can press, this time with finger 0.
  t.events().push(InputEvent::touchEvent(0, TouchPhase::Began, {62, 600}));
  t.step();
  t.events().push(InputEvent::touchEvent(0, TouchPhase::Ended, {62, 600}));
  t.step();
  EXPECT_EQ(t.store().getInt("Money"), before)
      << "touch 0 is the mouse's, whose clicks the window's widgets take";
}

// A pedal can be taken by a finger already down, provided it has stayed where it landed. The steps
// share one scene and build on each other, so each finger is lifted before the next one starts.
TEST_F(Fingers, AFingerHeldStillHoldsThePedalThatComesUnderItButASlidingOneDoesNot) {
  auto touch = [&](int finger, TouchPhase phase, Vec2 at) {
    t.events().push(InputEvent::touchEvent(finger, phase, at));
    t.step();
  };
  touch(1, TouchPhase::Began, {1196, 142});
  EXPECT_TRUE(shows("GasOn"));
  // The reload puts in a new pedal that has had no pointerDown, and the finger sends no new event.
  // The next frame alone has to give it the hold.
  load();
  ASSERT_FALSE(shows("GasOn"));
  t.step();
  EXPECT_TRUE(shows("GasOn")) << "the finger on the gas holds the reloaded scene's pedal";
  // The release goes to the new pedal, which took the hold, so its pointerUp puts out the new
  // lamp.
  touch(1, TouchPhase::Ended, {1196, 142});
  EXPECT_FALSE(shows("GasOn")) << "and lets it go";

  // Under a veil, trembling a little, until it lifts.
  modal->setActive(true);
  touch(2, TouchPhase::Began, {1064, 110});
  // A move of 2 pixels each way, under 3 in all, still counts as staying in place.
  touch(2, TouchPhase::Moved, {1066, 112});
  t.step(2);
  EXPECT_FALSE(shows("BrakeOn"));
  modal->setActive(false);
  t.step();
  EXPECT_TRUE(shows("BrakeOn")) << "the pedal that comes out from under the veil is held";
  touch(2, TouchPhase::Ended, {1066, 112});
  EXPECT_FALSE(shows("BrakeOn"));

  // The finger lands where there is no control and then moves about 400 pixels, so it ends on the
  // pedal without having come down there.
  touch(3, TouchPhase::Began, {800, 300});
  touch(3, TouchPhase::Moved, {1196, 142});
  t.step(3);
  EXPECT_FALSE(shows("GasOn")) << "a finger slid onto the pedal is steering the view";
  touch(3, TouchPhase::Ended, {1196, 142});

  // A switch is pressed only by a finger that went down on it.
  touch(4, TouchPhase::Began, {62, 600});
  // The finger went down on the old scene's switch. The new switch has seen no press, so the lift
  // that follows must earn nothing, unlike the pedal above, which is taken up again.
  load();
  t.step(2);
  touch(4, TouchPhase::Ended, {62, 600});
  EXPECT_EQ(t.store().getInt("Money"), 0);
}

// Still is by the screen's millimetres: on a phone's dense screen a trembling finger strays more
// pixels than on a desktop's.
TEST_F(Fingers, AFingerTremblingUnderTheVeilStillTakesThePedalOnADenseScreen) {
  // About 18.9 pixels to the millimetre, so the strays below are 0.5 mm and 2.1 mm, one on each
  // side of the limit.
  t.app()->setPixelsPerMillimetre(3 * 160 / 25.4f);  // a phone's device pixels: 1.5 mm is 28 of them
  struct Case {
    float strayed;
    bool held;
  };
  for (const Case c : {Case{10, true}, Case{40, false}}) {
    SCOPED_TRACE(c.strayed);
    modal->setActive(true);
    t.events().push(InputEvent::touchEvent(1, TouchPhase::Began, {1196, 142}));
    t.step();
    // The pedal reaches up to row 252, so even the 40-pixel stray ends at row 182, still on it.
    // Only the distance moved decides between the two cases.
    t.events().push(InputEvent::touchEvent(1, TouchPhase::Moved, {1196, 142 + c.strayed}));
    t.step();
    // The veil lifts after the move, so the hold is decided with the finger already at its strayed
    // place.
    modal->setActive(false);
    t.step(2);
    EXPECT_EQ(shows("GasOn"), c.held);
    // Lifting the finger ends the case, so the next one starts with the pedal free and the lamp
    // out.
    t.events().push(InputEvent::touchEvent(1, TouchPhase::Ended, {1196, 142 + c.strayed}));
    t.step();
    EXPECT_FALSE(shows("GasOn"));
  }
}

}  // namespace
}  // namespace bus
