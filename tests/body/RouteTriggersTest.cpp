/*
 * Sends the player's bus and another vehicle into the route's triggers by calling onZoneEnter
 * directly, so no physics takes part. Most checks follow a passanger stop: entering it hides the
 * canvas, toggles the door, sets the hand brake and starts a count that later frames carry on
 * until the canvas returns. The last test adds an announcement and a map trigger to show that both
 * also answer only to the object tagged Player.
 */
#include <gtest/gtest.h>

#include <memory>

#include "body/animvehicle.h"
#include "body/audioterm.h"
#include "body/mapontrigger.h"
#include "body/passanger.h"
#include "driving/InputSystem.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/widgets/Canvas.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// A quarter-second frame adds up to 13.0 exactly, so "more than 13 s" can be told from "13 s".
struct BusStop : ::testing::Test {
  // 0.25 is a power of two, so adding it up in floating point loses nothing.
  test::TestScene t{nullptr, {.frameSeconds = 0.25f}};
  Animator& doorAnim = t.object("animdoor").addComponent<Animator>();
  Animator& passAnim = t.object("penumpang").addComponent<Animator>();
  animvehicle& panel = t.object("Panel").addComponent<animvehicle>();
  InputSystem& input = t.object("Input").addComponent<InputSystem>();
  Canvas& ui = t.object("Canvas").addComponent<Canvas>();
  GameObject& done = t.object("Done");
  passanger& stop = t.object("Stop").addComponent<passanger>();
  BoxCollider& busBox = t.object("Bus").addComponent<BoxCollider>();
  BoxCollider& carBox = t.object("Car").addComponent<BoxCollider>();

  void SetUp() override {
    busBox.gameObject().setTag("Player");
    carBox.gameObject().setTag("Traffic");
    done.setActive(false);
    input.controllType = InputType::Mobile;
    input.motorInput = 1;
    stop.anim = panel;
    stop.pass = panel;
    stop.inp = input;
    stop.ui = ui;
    stop.done = done;
    stop._pass = true;
    // Runs one frame so that the panel has found its animators before a test enters the zone.
    t.step();
  }
};

TEST_F(BusStop, ThePlayersBusIsStoppedAndPassengersBoard) {
  stop.onZoneEnter(busBox);
  EXPECT_FALSE(ui.enabled());
  EXPECT_TRUE(doorAnim.GetBool("door"));
  EXPECT_TRUE(input.handBrake);
  EXPECT_FLOAT_EQ(input.motorInput, 0);
  EXPECT_TRUE(done.activeSelf());
  EXPECT_TRUE(passAnim.GetBool("pass"));
  EXPECT_TRUE(stop._timer);

  t.step(52);  // exactly 13.0 s
  EXPECT_FLOAT_EQ(stop.timer, 13.0f);
  EXPECT_FALSE(ui.enabled());
  // Frame 53 brings the count to 13.25, the first value above 13, and that ends the stop and
  // resets the timer.
  t.step();
  EXPECT_TRUE(ui.enabled());
  EXPECT_FALSE(stop._timer);
  EXPECT_FLOAT_EQ(stop.timer, 0);
  // The door, the brake and `done` stay as the stop left them.
  EXPECT_TRUE(doorAnim.GetBool("door"));
  EXPECT_TRUE(input.handBrake);
  EXPECT_TRUE(done.activeSelf());
  // Another 15 s with the bus still inside must not start a second count.
  t.step(60);
  EXPECT_TRUE(ui.enabled());
}

TEST_F(BusStop, ReenteringTogglesTheDoorButKeepsTheFirstCount) {
  stop._pass = false;
  // Raised beforehand, so that the stop clearing it can be seen.
  passAnim.SetBool("pass", true);
  stop.onZoneEnter(busBox);
  EXPECT_FALSE(passAnim.GetBool("pass"));  // this stop lets passengers off
  t.step(20);
  input.handBrake = false;
  // Entered again after 20 frames, or 5 s. The door flips back and the brake is set anew, but the
  // count goes on: 20 + 32 = 52 frames reach 13.0 s, and the next one ends it.
  stop.onZoneEnter(busBox);
  EXPECT_FALSE(doorAnim.GetBool("door"));
  EXPECT_TRUE(input.handBrake);
  t.step(32);
  EXPECT_FALSE(ui.enabled());
  t.step();
  EXPECT_TRUE(ui.enabled());
}

TEST_F(BusStop, AStopWithNothingConfiguredStillCounts) {
  auto& bare = t.object("Bare").addComponent<passanger>();
  t.step();
  bare.onZoneEnter(busBox);
  // One frame more than 13.0 s, so the count must have run out even with no panel, input or canvas
  // to act on.
  t.step(53);
  EXPECT_FALSE(bare._timer);
}

// Other vehicles drive through every route trigger without effect.
TEST_F(BusStop, OnlyThePlayerTriggersAnything) {
  auto clip = std::make_shared<AudioClip>(AudioClip{"welcome", 2});
  auto& speaker = t.object("Speaker").addComponent<AudioSource>();
  auto& announce = t.object("Announce").addComponent<audioterm>();
  announce.aud = clip;
  announce.sause = speaker;
  GameObject& sign = t.object("Sign");
  auto& map = t.object("MapTrigger").addComponent<mapontrigger>();
  map.map = {sign, nullptr};
  // onoff is the state the trigger gives its objects: false hides the sign, and true, set further
  // down, shows it again.
  map.onoff = false;
  t.step();

  stop.onZoneEnter(carBox);
  announce.onZoneEnter(carBox);
  map.onZoneEnter(carBox);
  t.step();
  EXPECT_TRUE(ui.enabled());
  EXPECT_FALSE(doorAnim.GetBool("door"));
  EXPECT_FALSE(input.handBrake);
  EXPECT_FALSE(done.activeSelf());
  EXPECT_FALSE(stop._timer);
  EXPECT_EQ(speaker.playCount(), 0);
  EXPECT_TRUE(sign.activeSelf());

  speaker.Play();
  announce.onZoneEnter(busBox);
  map.onZoneEnter(busBox);
  // One for the Play call above and one for the announcement, which is played as a one-shot and
  // leaves the speaker playing.
  EXPECT_EQ(speaker.playCount(), 2);
  EXPECT_TRUE(speaker.isPlaying());
  EXPECT_EQ(speaker.lastOneShot(), clip);
  EXPECT_FALSE(sign.activeSelf());
  map.onoff = true;
  map.onZoneEnter(busBox);
  EXPECT_TRUE(sign.activeSelf());
}

}  // namespace
}  // namespace bus
