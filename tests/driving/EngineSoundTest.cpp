/*
 * Checks engine pitch, crash sound, garage silence and the horn on a bus or object built in code,
 * by setting revs and collisions directly and reading the audio sources. A frame has to be stepped
 * before the sounds are used, since that is when the components find or create their sources and
 * start the engine loop.
 */
#include <gtest/gtest.h>

#include "BusFixture.h"
#include "driving/VehicleHorn.h"
#include "platform/ReflectJson.h"
#include "platform/physics/Collision.h"

namespace bus {
namespace {

using test::TestBus;

// The clip has a name and a length but no samples, which is enough to follow whether it is
// playing.
std::shared_ptr<AudioClip> clip(const char* name, float length) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->length = length;
  return c;
}

TEST(VehicleAudio, PitchFollowsTheRevs) {
  test::TestScene t;
  TestBus bus(t);
  bus.audio->EngineTurbo = clip("engine", 2);
  t.step();
  EXPECT_TRUE(bus.engine->isPlaying());
  EXPECT_TRUE(bus.engine->loop);
  EXPECT_EQ(bus.engine->clip, bus.audio->EngineTurbo);
  ASSERT_TRUE(bus.audio->gearSource);
  EXPECT_NE(bus.audio->gearSource.get(), bus.engine);
  EXPECT_FALSE(bus.audio->gearSource->loop);

  struct Case {
    float revs, pitch;
  } cases[] = {{0, 0.4343f}, {1, 1.7f}, {0.5f, (0.4343f + 1.7f) / 2}, {1.5f, 1.7f}};
  for (auto [revs, pitch] : cases) {
    bus.car->Revs = revs;
    // Calling the handler directly runs no other component, so the revs set here reach it
    // unchanged.
    bus.audio->onFrame();
    EXPECT_NEAR(bus.engine->pitch, pitch, 1e-5f) << revs;
  }
  bus.audio->pitchMultiplier = 2;
  bus.car->Revs = 1;
  bus.audio->onFrame();
  // The multiplier applies after the cap: full revs give 1.7, doubled to 3.4.
  EXPECT_NEAR(bus.engine->pitch, 3.4f, 1e-5f);
}

TEST(VehicleAudio, CrashSoundAboveTheThresholdOnly) {
  test::TestScene t;
  TestBus bus(t);
  auto& crash = t.object("Crash", bus.root).addComponent<AudioSource>();
  crash.clip = clip("crash", 1);
  bus.audio->crashSound = crash;
  t.step();
  Collision hit;
  // The threshold is exclusive: an impact at exactly 10 stays silent and 10.01 sounds.
  hit.relativeVelocity = {0, 0, 10};
  bus.audio->onHit(hit);
  EXPECT_EQ(crash.playCount(), 0);
  hit.relativeVelocity = {0, 0, 10.01f};
  bus.audio->onHit(hit);
  bus.audio->onHit(hit);  // still playing: no restart
  EXPECT_EQ(crash.playCount(), 1);
}

TEST(VehicleAudio, SilentInGarageScenes) {
  // Two of these names differ from the garageSceneName set below, so silence cannot depend on that
  // field alone.
  for (const char* name : {"Garage", "Garage_Night", "Showroom"}) {
    test::TestScene t;
    t.load(Json::object(), name);
    TestBus bus(t);
    bus.audio->garageSceneName = "Showroom";
    bus.audio->EngineTurbo = clip("engine", 2);
    // Full revs would move the pitch to 1.7, so a pitch still at 1 proves the update did not run.
    bus.car->Revs = 1;
    t.step(2);
    EXPECT_FALSE(bus.engine->isPlaying()) << name;
    EXPECT_FALSE(bus.audio->enabled()) << name;
    EXPECT_FLOAT_EQ(bus.engine->pitch, 1) << name;  // never updated
  }
}

TEST(VehicleAudio, EngineOnOffOnlyChangesTheVolume) {
  test::TestScene t;
  TestBus bus(t);
  bus.audio->EngineTurbo = clip("engine", 2);
  t.step();
  bus.audio->engineoff();
  EXPECT_FLOAT_EQ(bus.engine->volume, 0);
  // The loop keeps running at zero volume, so switching the engine on again needs no restart.
  EXPECT_TRUE(bus.engine->isPlaying());
  bus.audio->engineon();
  EXPECT_FLOAT_EQ(bus.engine->volume, 1);
}

TEST(VehicleHorn, SoundsOnceWhileHeld) {
  test::TestScene t;
  auto& horn = t.object("Input").addComponent<VehicleHorn>();
  horn.HornOn();  // before the source is found: nothing to do
  auto& source = t.object("HornSource").addComponent<AudioSource>();
  source.clip = clip("horn", 5);
  // The source is looked up during this step, so it must exist by now.
  t.step();
  ASSERT_EQ(horn.hornSource.get(), &source);
  horn.HornOff();
  EXPECT_EQ(source.playCount(), 0);
  horn.HornOn();
  t.step(10);
  // Ten frames are about 0.17 seconds of a 5 second clip, so the horn is still sounding and the
  // second press must not start it again.
  horn.HornOn();
  EXPECT_EQ(source.playCount(), 1);
  EXPECT_GT(source.playbackTime(), 0);
  horn.HornOff();
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace bus
