/*
 * Drives the spawned bus through the complete driving scene with real physics, fed by an input
 * script, held pedals and panel buttons, and reads the outcome from the controller, dashboard,
 * sound and scene objects. A fixture test has to call load first, because that installs the
 * physics, spawns the bus and fills the car pointer the other steps use. The last test does the
 * same setup by itself, once per bus id, in a new scene each time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "driving/InputSystem.h"
#include "driving/VehicleAudio2017.h"
#include "driving/VehicleController2017.h"
#include "driving/kmh.h"
#include "engine/headless/InputScript.h"
#include "engine/physics/BulletPhysics.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Light.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// The shipped driving scene on Bullet.
struct DayScene : ::testing::Test {
  test::TestScene t;
  VehicleController2017* car = nullptr;

  void load(int carId = 0) {
    // The id goes into the store before the scene loads, since it decides which bus is spawned.
    // The two frames after loading let the clone appear before the search for its controller.
    t.store().setInt(keys::CarID, carId);
    t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
    ASSERT_TRUE(t.runtime().loadSceneNow("Day_Scene"));
    t.step(2);
    car = t.scene().findObjectOfType<VehicleController2017>();
    ASSERT_TRUE(car);
  }
  // Holds or releases a pedal through its event trigger; a press lasts until the call with down
  // set to false.
  void finger(const char* path, bool down) {
    GameObject* o = t.scene().find(path);
    auto* pedal = o ? o->getComponent<EventTrigger>() : nullptr;
    ASSERT_TRUE(pedal) << path;
    if (down)
      pedal->down();
    else
      pedal->up();
  }
  // The height of the unit up vector is the cosine of the tilt: 1 is level, 0.98 is about 11
  // degrees and 0.95 about 18.
  float uprightness() const { return car->transform().up().y; }
};

TEST_F(DayScene, ScriptedDriveShiftsReachesTopSpeedAndBrakesToAStopOnTheMainStreet) {
  load();
  engine::InputScript script;
  std::string error;
  ASSERT_TRUE(engine::InputScript::load(std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes/inputs/drive.txt",
                                        1.0f / 60, script, error))
      << error;
  // The feed keeps a reference to script, so script must outlive every frame stepped with it.
  t.runtime().setInputFeed([&](engine::Runtime& rt) { script.apply(rt); });

  auto& dash = *car->gameObject().getComponent<kmh>();
  auto& audio = *car->gameObject().getComponent<VehicleAudio2017>();
  auto* speedText = t.scene().find("kmh")->getComponent<Text>();
  // A firstShiftMph of -1 means no shift yet, so only the first frame in gear index 1, the second
  // gear, is recorded.
  float firstShiftMph = -1, topMph = 0, minUp = 1, startFuel = dash.bensin;
  bool sawHighDrag = false;
  // Top speed by about 35 s; on the brake at 45 s, stopped 0.7 km up the 1.1 km street.
  constexpr int kSeconds = 60;
  for (int frame = 0; frame < kSeconds * 60; ++frame) {
    t.step();
    if (firstShiftMph < 0 && car->currentGear == 1) firstShiftMph = car->currentSpeed;
    topMph = std::max(topMph, car->currentSpeed);
    minUp = std::min(minUp, uprightness());
    // The comparison is exact, so it matches only while the drag is set to this same literal. One
    // such frame in the run is enough.
    sawHighDrag |= car->gameObject().getComponent<RigidBody>()->drag() == 0.3f;
    if (frame % 60 == 0) {
      // Revs of 0.5 give a pitch of about 1.067, and the cap keeps higher revs at 1.7.
      float pitch = std::min(1.7f, audio.ULerp(0.4343f, 1.7f, car->Revs));
      EXPECT_NEAR(audio.audioSource->pitch, pitch, 0.05f);
      EXPECT_EQ(speedText->text, std::to_string(dash.kaemha) + " km/h");
    }
  }
  // The first up-shift comes at the top of the first gear's band, within the up-shift's delay.
  float firstBand = car->nextGearSpeed / static_cast<float>(car->numberOfGears);
  EXPECT_GT(firstShiftMph, firstBand);
  // With the lower bound above, this leaves a 3 mph window for the speed gained while the shift is
  // delayed.
  EXPECT_LT(firstShiftMph, firstBand + 3);
  // The base bus's maxSpeed is where the high drag holds it.
  EXPECT_GT(topMph, car->maxSpeed - 1);
  EXPECT_LT(topMph, car->maxSpeed + 2);
  EXPECT_TRUE(sawHighDrag);
  EXPECT_GT(minUp, 0.98f);
  // At 0.05 litres a second the 60 seconds use 3 litres; the tolerance equals two seconds of
  // driving.
  EXPECT_NEAR(dash.bensin, startFuel - 0.05f * kSeconds, 0.1f);
  // Straight up the street and stopped on it, the fuel station's own lane passed by.
  EXPECT_LT(car->currentSpeed, 1);
  EXPECT_NEAR(car->transform().position().x, 0, 1);
  EXPECT_GT(car->transform().position().z, 500);
  EXPECT_LT(car->transform().position().z, 900);
  // A hidden object is not found by its path, so a null result means the refuelling panel never
  // stayed open, and the controls being found means they were not taken away.
  EXPECT_FALSE(t.scene().find("Canvas/RefuelPanel"));
  EXPECT_TRUE(t.scene().find("Canvas/Controls"));
}

TEST_F(DayScene, TurnsAtFullLockWithoutRollingOverAndBrakes) {
  load();
  finger("Canvas/Controls/Gas", true);
  while (car->currentSpeed < 40 && t.time().frameCount < 60 * 40) t.step();
  // The wait also ends at frame 2400, 40 seconds in, so this separates reaching the speed from
  // running out of time.
  ASSERT_GE(car->currentSpeed, 40);
  Vec3 heading = car->transform().forward();
  finger("Canvas/Controls/Arrows/Right", true);
  float minUp = 1;
  for (int i = 0; i < 60 * 8; ++i) {
    t.step();
    minUp = std::min(minUp, uprightness());
  }
  finger("Canvas/Controls/Arrows/Right", false);
  EXPECT_GT(minUp, 0.95f);
  EXPECT_GT(Vec3::Angle(heading, car->transform().forward()), 60);

  // Throttle against the motion brakes it to a stop, then it backs up with the reversing lamps on.
  finger("Canvas/Controls/Gas", false);
  GameObject* reverse = t.scene().find("Canvas/Controls/Reverse");
  ASSERT_TRUE(reverse);
  // The direction is switched while the bus still rolls forward, so the next press of the same gas
  // pedal works against the motion.
  t.scene().find("Input")->getComponent<InputSystem>()->ToggleReversing();
  finger("Canvas/Controls/Gas", true);
  // No frame has run since the pedal went down, so this is still the speed at the end of the turn.
  float before = car->currentSpeed;
  t.step(60 * 3);
  EXPECT_LT(car->currentSpeed, before - 15);
  t.step(60 * 10);
  EXPECT_TRUE(car->reversing);
  EXPECT_FLOAT_EQ(car->reverseLights[0]->intensity, 1);
}

// ACC OFF belongs to the cabin panel: it goes with the panel and reaches whichever bus was spawned.
TEST_F(DayScene, AccOffHidesWithTheCabinPanelAndClearsTheSpawnedBus) {
  load(2);
  auto press = [&](const char* path) {
    GameObject* o = t.scene().find(path);
    auto* b = o ? o->getComponent<Button>() : nullptr;
    ASSERT_TRUE(b) << path;
    b->press();
    t.step();
  };
  // The pointer is taken while the dolls are on show, because a lookup by path would no longer
  // find them once hidden.
  GameObject* dolls = t.scene().find("Bus2(Clone)/Dolls");
  press("Panel/Main/MorePage");
  GameObject* accOff = t.scene().find("Panel/More/AccOff");
  ASSERT_TRUE(dolls && accOff);
  ASSERT_FALSE(t.scene().find("Panel/Main")) << "the second page of switches is shown in place of the first";
  press("Panel/More/AccOff");
  EXPECT_FALSE(dolls->activeSelf());

  // What the phone's "Cabin panel" button toggles.
  t.scene().find("Panel")->setActive(false);
  t.step();
  // Hiding the parent leaves the button's own active flag alone, so the state through the
  // hierarchy is what has to be checked.
  EXPECT_FALSE(accOff->activeInHierarchy());
  EXPECT_FALSE(t.scene().find("Bus2(Clone)/AccPanel"));
}

TEST(DaySceneBuses, EveryGarageBusSpawnsAndDrives) {
  for (int id = 0; id < 4; ++id) {
    // A new scene and store for each id keep one bus from affecting the next.
    test::TestScene t;
    t.store().setInt(keys::CarID, id);
    t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
    ASSERT_TRUE(t.runtime().loadSceneNow("Day_Scene"));
    t.step(2);
    auto* car = t.scene().findObjectOfType<VehicleController2017>();
    ASSERT_TRUE(car) << id;
    EXPECT_EQ(car->gameObject().name(), "Bus" + std::to_string(id) + "(Clone)");
    t.scene().find("Canvas/Controls/Gas")->getComponent<EventTrigger>()->down();
    // Two seconds of gas is enough to show that the bus moves, without testing its top speed.
    t.step(120);
    EXPECT_GT(car->currentSpeed, 3) << id;
  }
}

}  // namespace
}  // namespace bus
