#include <gtest/gtest.h>

#include "body/animvehicle.h"
#include "body/kumpulanacc.h"
#include "body/lightsystem.h"
#include "body/rainglass.h"
#include "body/sein.h"
#include "body/spion.h"
#include "driving/VehicleAudio2017.h"
#include "driving/kmh.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// A cabin with every collaborator animvehicle looks for, under the names it looks for.
struct Cabin : ::testing::Test {
  test::TestScene t;
  GameObject& bus = t.object("Bus");
  AudioSource& engine = bus.addComponent<AudioSource>();
  VehicleAudio2017& audio = bus.addComponent<VehicleAudio2017>();
  kmh& tank = bus.addComponent<kmh>();
  kumpulanacc& accessories = bus.addComponent<kumpulanacc>();
  GameObject& doll = t.object("Doll");
  Animator& doorAnim = t.object("animdoor").addComponent<Animator>();
  Animator& wiperAnim = t.object("wiper").addComponent<Animator>();
  Animator& passAnim = t.object("penumpang").addComponent<Animator>();
  GameObject& hazard = t.object("Hazard");
  GameObject& left = t.object("Left");
  GameObject& right = t.object("Right");
  sein& signals = t.object("sein").addComponent<sein>();
  GameObject& mirror1 = t.object("Mirror1");
  GameObject& mirror2 = t.object("Mirror2");
  spion& mirrors = t.object("spion").addComponent<spion>();
  GameObject& headlamp = t.object("Headlamp");
  GameObject& highBeam = t.object("HighBeam");
  GameObject& brakeLamp = t.object("BrakeLamp");
  lightsystem& lamps = t.object("Light").addComponent<lightsystem>();
  GameObject& glass = t.object("Glass");
  GameObject& rain = t.object("Rain");
  rainglass& screen = t.object("glassrain").addComponent<rainglass>();
  GameObject& follower = t.object("Follower");
  GameObject& running = t.object("EngineOn");
  GameObject& stopped = t.object("EngineOff");
  GameObject& hornButton = t.object("HornButton");
  GameObject& gasButton = t.object("GasButton");
  animvehicle& panel = t.object("Panel").addComponent<animvehicle>();

  void SetUp() override {
    bus.setTag("Player");
    bus.transform().setPosition({3, 0, 40});
    signals.hazzard = hazard;
    signals.senl = left;
    signals.senr = right;
    mirrors.spion1 = mirror1;
    mirrors.spion2 = mirror2;
    lamps.headlight = headlamp;
    lamps.dim = highBeam;
    lamps.brake = brakeLamp;
    screen.glass = glass;
    screen.rain = rain;
    panel.followplayer = follower.transform();
    panel.startaudio = running;
    panel.offaudio = stopped;
    panel.tombol = {hornButton, nullptr, gasButton};
    tank.max = 200;
    accessories.acc = {doll};
  }
};

TEST_F(Cabin, FirstFrameShowsAParkedBusWithTheEngineOff) {
  t.step();
  EXPECT_FLOAT_EQ(engine.volume, 0);
  EXPECT_TRUE(stopped.activeSelf());
  EXPECT_FALSE(running.activeSelf());
  EXPECT_FALSE(hornButton.activeSelf());
  EXPECT_FALSE(gasButton.activeSelf());
  EXPECT_FALSE(mirror1.activeSelf());
  EXPECT_FALSE(mirror2.activeSelf());
  EXPECT_TRUE(glass.activeSelf());
  EXPECT_FALSE(rain.activeSelf());
  EXPECT_EQ(follower.transform().position(), (Vec3{3, 0, 40}));

  bus.transform().setPosition({5, 1, 90});
  t.step();
  EXPECT_EQ(follower.transform().position(), (Vec3{5, 1, 90}));
}

TEST_F(Cabin, EngineSwitchTakesEffectOnTheNextFrame) {
  t.step();
  panel.engineonoff();
  EXPECT_FALSE(running.activeSelf());
  t.step();
  EXPECT_FLOAT_EQ(engine.volume, 1);
  EXPECT_TRUE(running.activeSelf());
  EXPECT_FALSE(stopped.activeSelf());
  EXPECT_TRUE(hornButton.activeSelf());
  EXPECT_TRUE(gasButton.activeSelf());

  // Twice between two frames: nothing changes.
  panel.engineonoff();
  panel.engineonoff();
  t.step();
  EXPECT_FLOAT_EQ(engine.volume, 1);
  EXPECT_TRUE(gasButton.activeSelf());

  panel.engineonoff();
  t.step();
  EXPECT_FLOAT_EQ(engine.volume, 0);
  EXPECT_FALSE(gasButton.activeSelf());
  EXPECT_TRUE(stopped.activeSelf());
}

TEST_F(Cabin, DoorWipersMirrorsAndPassengers) {
  t.step();
  panel.door();
  EXPECT_TRUE(doorAnim.GetBool("door"));
  panel.door();  // a bus stop toggles the same flag: the door closes again
  EXPECT_FALSE(doorAnim.GetBool("door"));

  panel.wipe();
  EXPECT_TRUE(wiperAnim.GetBool("wiper"));
  panel.spion();
  t.step();
  EXPECT_FALSE(glass.activeSelf());
  EXPECT_TRUE(rain.activeSelf());
  EXPECT_TRUE(mirror1.activeSelf());
  EXPECT_TRUE(mirror2.activeSelf());
  panel.wipe();
  panel.spion();
  t.step();
  EXPECT_FALSE(wiperAnim.GetBool("wiper"));
  EXPECT_TRUE(glass.activeSelf());
  EXPECT_FALSE(mirror1.activeSelf());

  panel.passmasuk();
  EXPECT_TRUE(passAnim.GetBool("pass"));
  panel.passkeluar();
  EXPECT_FALSE(passAnim.GetBool("pass"));
}

TEST_F(Cabin, LampButtonsSetTheFlagsAndTheLampsFollow) {
  t.step();
  struct Case {
    void (*press)(animvehicle&);
    bool head, high, brake;
  } cases[] = {
      {[](animvehicle& a) { a.dimnyala(); }, false, true, false},  // high beam without the headlights
      {[](animvehicle& a) { a.HL(); }, true, true, false},
      {[](animvehicle& a) { a.dimmati(); }, true, false, false},
      {[](animvehicle& a) { a.remon(); }, true, false, true},
      {[](animvehicle& a) { a.HL(); }, false, false, true},
      {[](animvehicle& a) { a.remoff(); }, false, false, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    c.press(panel);
    t.step();
    EXPECT_EQ(headlamp.activeSelf(), c.head) << i;
    EXPECT_EQ(highBeam.activeSelf(), c.high) << i;
    EXPECT_EQ(brakeLamp.activeSelf(), c.brake) << i;
  }
}

TEST_F(Cabin, AtMostOneSignalObjectShows) {
  t.step();
  struct Case {
    void (*press)(animvehicle&);
    bool hazard, left, right;
  } cases[] = {
      {[](animvehicle& a) { a.seinl(); }, false, true, false},
      {[](animvehicle& a) { a.bahaya(); }, true, false, false},
      {[](animvehicle& a) { a.seinr(); }, false, false, true},
      {[](animvehicle& a) { a.seinoff(); }, false, false, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    c.press(panel);
    EXPECT_EQ(hazard.activeSelf(), c.hazard) << i;
    EXPECT_EQ(left.activeSelf(), c.left) << i;
    EXPECT_EQ(right.activeSelf(), c.right) << i;
  }
}

TEST_F(Cabin, RefuelFillsTheTankInOneStep) {
  t.step();
  tank.bensin = 0;
  panel.isibensin();
  EXPECT_FLOAT_EQ(tank.bensin, 200);
  panel.isibensin();
  EXPECT_FLOAT_EQ(tank.bensin, 200);
}

TEST_F(Cabin, AccOffHidesThePlayersAccessories) {
  t.step();
  panel.accoff();
  EXPECT_FALSE(doll.activeSelf());
}

TEST_F(Cabin, InactiveCollaboratorsAreNotFound) {
  t.scene().find("spion")->setActive(false);
  t.step();
  EXPECT_FALSE(panel.spiononoff);
  EXPECT_TRUE(panel.sen);
  // Nobody hides the mirrors now; the rest of the frame still runs.
  EXPECT_TRUE(mirror1.activeSelf());
  EXPECT_TRUE(stopped.activeSelf());
}

// A panel with nothing around it runs and takes every button without effect.
TEST(CabinAlone, EveryButtonIsSafeInAnEmptyScene) {
  test::TestScene t;
  auto& panel = t.object("Panel").addComponent<animvehicle>();
  auto& acc = t.object("Accessories").addComponent<kumpulanacc>();
  auto& lamps = t.object("Lamps").addComponent<lightsystem>();
  auto& signals = t.object("Signals").addComponent<sein>();
  auto& screen = t.object("Screen").addComponent<rainglass>();
  auto& mirrors = t.object("Mirrors").addComponent<spion>();
  panel.tombol = {nullptr};
  t.step();
  const Registry& r = test::gameRegistry();
  for (SceneComponent* c :
       std::initializer_list<SceneComponent*>{&panel, &acc, &lamps, &signals, &screen, &mirrors}) {
    const ClassInfo* info = r.find(typeid(*c));
    ASSERT_TRUE(info);
    for (const OperationInfo& op : info->operations) {
      EXPECT_TRUE(op.invoke(*c, {})) << info->name << "." << op.name;
      t.step();
    }
  }
  EXPECT_TRUE(panel._door);
  EXPECT_TRUE(panel._engine);
}

TEST(Accessories, AccoffHidesEveryListedObject) {
  test::TestScene t;
  GameObject& a = t.object("A");
  GameObject& b = t.object("B");
  GameObject& other = t.object("Other");
  auto& acc = t.object("Accessories").addComponent<kumpulanacc>();
  acc.acc = {a, nullptr, b};
  t.step();
  acc.accoff();
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  EXPECT_TRUE(other.activeSelf());
}

}  // namespace
}  // namespace bus
