/*
 * Drives the input system through its three sources, touch calls, tilt and keyboard, and reads the
 * result from the bus controller's throttle, steering and parking brake. A call or key press only
 * changes the input's own state; the next step carries it to the bus, so most checks follow a
 * step. The control scheme travels through the store, where the chooser writes it and the input
 * system picks it up. The last tests use bare scenes to cover missing controls, the automatic
 * switch to mobile and the chooser.
 */
#include <gtest/gtest.h>

#include "cameras/CameraManager.h"
#include "driving/ControllSelection.h"
#include "driving/InputSystem.h"
#include "driving/SteeringWheel.h"
#include "driving/VehicleController2017.h"
#include "driving/VehicleHorn.h"
#include "platform/assets/Sprite.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Image.h"
#include "state/StoredKeys.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// The references below are bound to objects made by t, so t has to stay the first member: members
// are initialised in declaration order.
struct Driver : ::testing::Test {
  test::TestScene t;
  GameObject& rem = t.object("Rem");
  GameObject& remaccel = t.object("RemAccel");
  GameObject& wheelObject = t.object("Wheel");
  GameObject& arrows = t.object("Arrows");
  GameObject& beeper = t.object("Beeper");
  GameObject& inputObject = t.object("Input");
  SteeringWheel& wheel = wheelObject.addComponent<SteeringWheel>();
  VehicleController2017& car = t.object("Bus").addComponent<VehicleController2017>();
  InputSystem* in = nullptr;

  void SetUp() override {
    in = &inputObject.addComponent<InputSystem>();
    // The controls are wired before the first step because an input system without them passes
    // nothing to the bus, as MissingControlsStopTheFrameQuietly shows.
    in->rem = rem;
    in->remaccel = remaccel;
    in->sWheel = wheelObject;
    in->arrowKeys = arrows;
    in->reverseaudio = beeper;
    in->steeringWheel = wheel;
    t.step();
  }
  // Switches the scheme the way the game does, through the store: 0 is the arrows, 1 the wheel, 2
  // tilt.
  void scheme(int id) {
    t.store().setInt(keys::ControlType, id);
    t.step(2);  // read in one frame, shown in the next
  }
  void mobile() { in->controllType = InputType::Mobile; }
};

TEST_F(Driver, FindsTheControllerAfterTheFirstFrame) {
  EXPECT_EQ(in->controller.get(), &car);
  // The press is made in keyboard mode, where the untouched axis reads 0 and wins; the same call
  // counts once the mode is mobile.
  in->Throttle();
  t.step();
  EXPECT_FLOAT_EQ(car.throttleInput, 0);  // keyboard mode: the "Vertical" axis rules
  mobile();
  in->Throttle();
  // The flag means right, so false steers left and arrives as -1.
  in->Steer(false);
  in->rempark();
  t.step();
  EXPECT_FLOAT_EQ(car.throttleInput, 1);
  EXPECT_FLOAT_EQ(car.steerInput, -1);
  EXPECT_TRUE(car.handBrake);
}

TEST_F(Driver, SchemesShowTheirControls) {
  // Tilt has a brake of its own: remaccel shows for scheme 2 alone, and rem for the other two.
  struct Case {
    int id;
    bool wheel, arrowKeys, brake, tiltBrake;
  } cases[] = {{1, true, false, true, false}, {0, false, true, true, false}, {2, false, false, false, true}};
  for (const Case& c : cases) {
    scheme(c.id);
    EXPECT_EQ(wheelObject.activeSelf(), c.wheel) << c.id;
    EXPECT_EQ(arrows.activeSelf(), c.arrowKeys) << c.id;
    EXPECT_EQ(rem.activeSelf(), c.brake) << c.id;
    EXPECT_EQ(remaccel.activeSelf(), c.tiltBrake) << c.id;
  }
  // Chosen once, the wheel and tilt stay steering sources for the scene.
  EXPECT_TRUE(in->sWheelControl);
  EXPECT_TRUE(in->accelInput);
}

TEST_F(Driver, TiltHasADeadZoneAndTheWheelOverridesIt) {
  mobile();
  scheme(2);
  t.input().setAcceleration({0.5f, 0, -1});
  t.step();
  EXPECT_FLOAT_EQ(car.steerInput, 0.5f);
  t.input().setAcceleration({0.15f, 0, -1});
  t.step();
  EXPECT_FLOAT_EQ(car.steerInput, 0.5f);
  t.input().setAcceleration({-0.3f, 0, -1});
  t.step();
  EXPECT_FLOAT_EQ(car.steerInput, -0.3f);

  scheme(1);
  scheme(0);  // the wheel stays the source
  // An angle of 100 arrives as 0.5, so neither the right press below nor the tilt, still at -0.3,
  // gets through.
  wheel.wheelAngle = 100;
  wheel.wheelBeingHeld = true;
  in->Steer(true);
  t.step();
  EXPECT_FLOAT_EQ(car.steerInput, 0.5f);
}

TEST_F(Driver, ReverseDecidesTheThrottleDirectionAtThePress) {
  mobile();
  auto off = std::make_shared<Sprite>(), on = std::make_shared<Sprite>();
  auto& face = t.object("Face").addComponent<Image>();
  in->reverseImage = face;
  in->reverseOffSprite = off;
  in->reverseOnSprite = on;
  // The button face changes inside the call, so it is checked without a step; the beeper is
  // checked after one.
  in->ToggleReversing();
  EXPECT_EQ(face.sprite, on);
  in->Throttle();
  t.step();
  EXPECT_FLOAT_EQ(car.throttleInput, -1);
  EXPECT_TRUE(beeper.activeSelf());
  in->ToggleReversing();  // held throttle keeps its direction until pressed again
  t.step();
  EXPECT_EQ(face.sprite, off);
  EXPECT_FLOAT_EQ(car.throttleInput, -1);
  // The beeper follows the reverse switch and not the throttle, which is still -1 here.
  EXPECT_FALSE(beeper.activeSelf());
  in->ThrottleRelease();
  in->SteerRelease();
  t.step();
  EXPECT_FLOAT_EQ(car.throttleInput, 0);
}

TEST_F(Driver, ReleasesAreIgnoredInKeyboardMode) {
  // Set by hand and checked without a step, so the values can only be what the release calls left
  // behind.
  in->motorInput = 1;
  in->steerInput = 1;
  in->ThrottleRelease();
  in->SteerRelease();
  EXPECT_FLOAT_EQ(in->motorInput, 1);
  EXPECT_FLOAT_EQ(in->steerInput, 1);
}

TEST_F(Driver, KeyboardMode) {
  t.input().setAxis("Vertical", 1);
  t.input().setAxis("Horizontal", -0.4f);
  t.step();
  EXPECT_FLOAT_EQ(car.throttleInput, 1);
  EXPECT_FLOAT_EQ(car.steerInput, -0.4f);
  EXPECT_FALSE(car.handBrake);

  t.input().setAxis("Vertical", -1);  // pulling back is the parking brake, not reverse
  t.step();
  EXPECT_FLOAT_EQ(car.throttleInput, 0);
  EXPECT_TRUE(car.handBrake);

  t.input().setAxis("Vertical", 0);
  // Space has to hold the parking brake by itself, so the axis goes back to 0 first; otherwise the
  // pull back would hide a failure.
  t.input().setKey(Key::Space, true);
  t.step();
  EXPECT_TRUE(car.handBrake);
  t.input().setKey(Key::Space, false);

  t.tap(Key::R);
  EXPECT_TRUE(in->reversing);
  // With reverse on, pushing forward gives -1: the sign comes from the R toggle, since the axis
  // below 0 is taken by the parking brake.
  t.input().setAxis("Vertical", 1);
  t.step();
  EXPECT_FLOAT_EQ(car.throttleInput, -1);
}

TEST_F(Driver, HornAndCameraKeys) {
  // A second input system whose object carries the horn and the camera manager it finds at start.
  GameObject& other = t.object("Input2");
  auto& horn = other.addComponent<VehicleHorn>();
  auto& cams = other.addComponent<CameraManager>();
  auto& keyboard = other.addComponent<InputSystem>();
  keyboard.rem = rem;
  keyboard.remaccel = remaccel;
  keyboard.sWheel = wheelObject;
  keyboard.arrowKeys = arrows;
  keyboard.reverseaudio = beeper;
  auto& hornSource = t.object("HornSource").addComponent<AudioSource>();
  hornSource.clip = std::make_shared<AudioClip>();
  // Long enough not to run out during the few frames below, so a silent source means the horn was
  // stopped.
  hornSource.clip->length = 10;
  Camera& a = t.object("A").addComponent<Camera>();
  Camera& b = t.object("B").addComponent<Camera>();
  cams.camerasName = {"A", "B"};
  // Leaves the second input system as the only enabled one, so each key press is handled once.
  in->setEnabled(false);
  t.step(2);
  ASSERT_EQ(keyboard.hornComponent.get(), &horn);
  ASSERT_TRUE(a.enabled());
  ASSERT_FALSE(b.enabled());

  t.tap(Key::C);
  EXPECT_TRUE(b.enabled());
  EXPECT_FALSE(a.enabled());

  // Key changes go through the input feed, after the frame has cleared last frame's presses.
  auto key = [&](Key k, bool down) {
    // An installed feed runs again on later frames; done limits it to a single key change.
    t.runtime().setInputFeed([k, down, done = false](engine::Runtime& rt) mutable {
      if (!done) rt.inputState().setKey(k, down);
      done = true;
    });
    t.step();
  };
  key(Key::H, true);
  EXPECT_TRUE(hornSource.isPlaying());
  // Space released while H is held stops it; the held H starts it afresh in the next frame.
  key(Key::Space, true);
  key(Key::Space, false);
  EXPECT_FALSE(hornSource.isPlaying());
  t.step();
  EXPECT_TRUE(hornSource.isPlaying());
  // One start from pressing H and one from the restart. Pressing Space while the horn already
  // sounded added none.
  EXPECT_EQ(hornSource.playCount(), 2);
  key(Key::H, false);
  EXPECT_FALSE(hornSource.isPlaying());
  t.runtime().setInputFeed(nullptr);
}

TEST(InputSystemConfig, MissingControlsStopTheFrameQuietly) {
  test::TestScene t;
  auto& car = t.object("Bus").addComponent<VehicleController2017>();
  auto& in = t.object("Input").addComponent<InputSystem>();
  in.controllType = InputType::Mobile;
  in.Throttle();
  t.step(3);
  EXPECT_FLOAT_EQ(car.throttleInput, 0);  // no controls configured: nothing reaches the bus
  // The controller was found, so the zero throttle comes from the missing controls and not from a
  // missing bus.
  EXPECT_EQ(in.controller.get(), &car);
}

TEST(InputSystemConfig, AutoSwitchGoesMobile) {
  test::TestScene t;
  auto& in = t.object("Input").addComponent<InputSystem>();
  in.autoSwitch = true;
  t.step();
  EXPECT_EQ(in.controllType, InputType::Mobile);
}

TEST(ControllSelection, StoresTheScheme) {
  test::TestScene t;
  auto& sel = t.object("Chooser").addComponent<ControllSelection>();
  // Stores the same key that the fixture's scheme() sets, which is how a choice reaches the input
  // system.
  sel.SelectControl(2);
  EXPECT_EQ(t.store().getInt(keys::ControlType), 2);
}

}  // namespace
}  // namespace bus
