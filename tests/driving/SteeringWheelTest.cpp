#include <gtest/gtest.h>

#include "driving/SteeringWheel.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// A 200-pixel wheel centred at (500, 300).
struct Wheel : ::testing::Test {
  test::TestScene t;
  GameObject& picture = t.object("WheelPicture");
  SteeringWheel* wheel = nullptr;

  void SetUp() override {
    picture.transform().setPosition({500, 300, 0});
    picture.addComponent<RectTransform>().sizeDelta = {200, 200};
    auto& image = picture.addComponent<Image>();
    wheel = &t.object("Wheel").addComponent<SteeringWheel>();
    wheel->UI_Element = image;
    t.step();
  }
  void press(float x, float y) { wheel->PressEvent({{x, y}}); }
  void drag(float x, float y) { wheel->DragEvent({{x, y}}); }
};

TEST_F(Wheel, StartFindsTheCentreAndHooksThePointerEvents) {
  EXPECT_EQ(wheel->centerPoint, Vec2(500, 300));
  EXPECT_TRUE(wheel->rectT);
  auto* trigger = picture.getComponent<EventTrigger>();
  ASSERT_TRUE(trigger);
  // The pointer events take the finger's place from the input.
  t.input().setMousePosition({500, 400});
  trigger->down();
  EXPECT_TRUE(wheel->wheelBeingHeld);
  t.input().setMousePosition({600, 300});
  t.step();
  EXPECT_NEAR(wheel->wheelAngle, 90, 1e-3f);
  t.input().setMousePosition({600, 200});
  trigger->up();  // the last movement counts
  EXPECT_FALSE(wheel->wheelBeingHeld);
  EXPECT_NEAR(wheel->wheelAngle, 135, 1e-3f);
}

TEST_F(Wheel, TheFingerOnTheWheelTurnsItWhateverAnotherFingerDoes) {
  using engine::InputEvent;
  // One finger holds a pedal far off; a second goes down on the top of the wheel and turns it.
  t.events().push(InputEvent::touchEvent(1, TouchPhase::Began, {1100, 100}));
  t.step();
  t.events().push(InputEvent::touchEvent(2, TouchPhase::Began, {500, 390}));
  t.step();
  ASSERT_TRUE(wheel->wheelBeingHeld);
  t.events().push(InputEvent::touchEvent(2, TouchPhase::Moved, {600, 300}));
  t.step();
  EXPECT_NEAR(wheel->wheelAngle, 90, 1e-3f);
  t.events().push(InputEvent::touchEvent(1, TouchPhase::Moved, {1150, 60}));
  t.step();
  EXPECT_NEAR(wheel->wheelAngle, 90, 1e-3f) << "the pedal's finger does not steer";
  t.events().push(InputEvent::touchEvent(2, TouchPhase::Moved, {600, 200}));
  t.events().push(InputEvent::touchEvent(2, TouchPhase::Ended, {600, 200}));
  t.step();
  EXPECT_FALSE(wheel->wheelBeingHeld);
  // The last movement counts; then the wheel springs back for the rest of the frame.
  EXPECT_NEAR(wheel->wheelAngle, 135 - wheel->wheelReleasedSpeed / 60, 1e-3f);
}

TEST_F(Wheel, DragOverTheTopTurnsClockwiseThroughout) {
  // The angle from "up" falls to 0 at the centre line and rises after it; the sign flip keeps
  // the turn clockwise all the way.
  press(400, 400);
  float previous = 0;
  for (Vec2 p : {Vec2{450, 450}, Vec2{500, 450}, Vec2{550, 450}, Vec2{600, 400}}) {
    drag(p.x, p.y);
    EXPECT_GT(wheel->wheelAngle, previous) << p.x;
    previous = wheel->wheelAngle;
  }
  EXPECT_NEAR(wheel->wheelAngle, 90, 1e-3f);
}

TEST_F(Wheel, DeadCircleUpdatesOnlyTheReference) {
  press(500, 400);
  drag(510, 310);  // within 20 pixels of the centre
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 0);
  EXPECT_NEAR(wheel->wheelPrevAngle, 45, 1e-3f);
  drag(600, 300);  // out again: turns from the updated reference, no jump
  EXPECT_NEAR(wheel->wheelAngle, 45, 1e-3f);
}

TEST_F(Wheel, LockHoldsAtTheMaximum) {
  press(500, 400);
  drag(600, 300);
  drag(510, 200);
  drag(400, 300);  // left half, the angle falls towards 90: still clockwise
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 200);
  EXPECT_FLOAT_EQ(wheel->GetClampedValue(), 1);
  EXPECT_FLOAT_EQ(wheel->GetAngle(), 200);
}

TEST_F(Wheel, ReleasedWheelSpringsBack) {
  wheel->wheelAngle = 200;
  t.step(30);
  EXPECT_NEAR(wheel->wheelAngle, 100, 1e-2f);
  EXPECT_NEAR(picture.transform().localEulerAngles().z, 360 - 100, 0.05f);
  t.step(30);
  EXPECT_NEAR(wheel->wheelAngle, 0, 1e-3f);
  t.step();
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 0);

  wheel->wheelAngle = -1;
  t.step();
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 0);

  wheel->wheelAngle = 50;
  wheel->wheelBeingHeld = true;
  t.step(10);
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 50);
}

TEST(SteeringWheelConfig, WithoutPictureNothingBreaks) {
  test::TestScene t;
  auto& wheel = t.object("Wheel").addComponent<SteeringWheel>();
  wheel.maximumSteeringAngle = 0;
  t.step(3);
  EXPECT_FLOAT_EQ(wheel.GetClampedValue(), 0);
}

}  // namespace
}  // namespace bus
