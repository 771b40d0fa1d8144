/*
 * Presses the cabin panel's buttons by calling animvehicle's methods and reads the outcome from
 * the objects around it. The first t.step() lets the panel find its collaborators, so the
 * fixture's tests run one before pressing anything. Animator flags, signals, fuel and accessories
 * are checked straight after the call, while the engine's effects arrive with the next frame.
 * Further tests run the components in scenes without those collaborators, and the last one
 * measures the finger area of the real scene's switches on three screens.
 */
#include <gtest/gtest.h>

#include "body/animvehicle.h"
#include "body/kumpulanacc.h"
#include "body/lightsystem.h"
#include "body/rainglass.h"
#include "body/sein.h"
#include "body/spion.h"
#include "driving/VehicleAudio2017.h"
#include "driving/kmh.h"
#include "engine/physics/BulletPhysics.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/WidgetHits.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// A cabin with every collaborator animvehicle looks for, under the names it looks for.
struct Cabin : ::testing::Test {
  // Must stay the first member: members are initialised in declaration order, and the references
  // below are all obtained through it.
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

  // Only wires things up and runs no frame, so a test can still change the cabin before the panel
  // looks for its collaborators.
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
    // The null in the middle stands for an unset button. The gas button comes after it, so the
    // tests also show that the panel carries on past the gap.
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

  // Moving the bus a second time shows that the follower is updated by later frames too, not just
  // placed once at the start.
  bus.transform().setPosition({5, 1, 90});
  t.step();
  EXPECT_EQ(follower.transform().position(), (Vec3{5, 1, 90}));
}

TEST_F(Cabin, EngineSwitchTakesEffectOnTheNextFrame) {
  t.step();
  panel.engineonoff();
  // The press alone changes nothing visible; the engine objects, the volume and the buttons are
  // brought into line by the following step.
  EXPECT_FALSE(running.activeSelf());
  t.step();
  EXPECT_FLOAT_EQ(engine.volume, 1);
  EXPECT_TRUE(running.activeSelf());
  EXPECT_FALSE(stopped.activeSelf());
  EXPECT_TRUE(hornButton.activeSelf());
  EXPECT_TRUE(gasButton.activeSelf());

  // Twice between two frames: nothing changes.
  panel.engineonoff();
  // The second press undoes the first before a frame has seen either, so the engine is still on at
  // the next step.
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

// The animator flags flip within the call and are read at once. The glass, the rain and the
// mirrors are read after a further frame.
TEST_F(Cabin, DoorWipersMirrorsAndPassengers) {
  t.step();
  panel.door();
  EXPECT_TRUE(doorAnim.GetBool("door"));
  panel.door();  // a bus stop toggles the same flag: the door closes again
  EXPECT_FALSE(doorAnim.GetBool("door"));

  panel.wipe();
  EXPECT_TRUE(wiperAnim.GetBool("wiper"));
  // Despite the shared name, this is the panel's button method, not the spion component; it
  // toggles both mirrors together.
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

  // Unlike the door, boarding and leaving have a method each: one sets the flag and the other
  // clears it.
  panel.passmasuk();
  EXPECT_TRUE(passAnim.GetBool("pass"));
  panel.passkeluar();
  EXPECT_FALSE(passAnim.GetBool("pass"));
}

// The rows form one sequence, and each starts from the lamps the previous row left. HL toggles, so
// its first press lights the headlights while the high beam from row 0 stays on, and its second
// press puts them out while the brake lamp stays lit. Reordering the rows changes the expected
// values.
TEST_F(Cabin, LampButtonsSetTheFlagsAndTheLampsFollow) {
  t.step();
  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing.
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

// Also one sequence: each press has to put out what the row before lit. After seinl the left
// object shows, and bahaya must hide it as well as show the hazard object.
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
    // No frame runs between the press and the checks, so the signal objects must switch within the
    // call itself.
    c.press(panel);
    EXPECT_EQ(hazard.activeSelf(), c.hazard) << i;
    EXPECT_EQ(left.activeSelf(), c.left) << i;
    EXPECT_EQ(right.activeSelf(), c.right) << i;
  }
}

TEST_F(Cabin, RefuelFillsTheTankInOneStep) {
  t.step();
  // Emptied first so that the fill is visible: 0 goes to tank.max, which SetUp made 200. The
  // second refuel starts from a full tank and must not go beyond it.
  tank.bensin = 0;
  panel.isibensin();
  EXPECT_FLOAT_EQ(tank.bensin, 200);
  panel.isibensin();
  EXPECT_FLOAT_EQ(tank.bensin, 200);
}

TEST_F(Cabin, AccOffHidesThePlayersAccessories) {
  t.step();
  // SetUp gives the panel no link to the accessories; they sit on the object tagged Player, and
  // the doll is hidden through their list.
  panel.accoff();
  EXPECT_FALSE(doll.activeSelf());
}

TEST_F(Cabin, InactiveCollaboratorsAreNotFound) {
  // This has to come before the first step, as that is when the panel does its search. Afterwards
  // spiononoff stays null while the other links, such as sen, are filled.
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
  // Going through the registry means that an operation registered later for one of these classes
  // is covered without touching this test.
  const Registry& r = test::gameRegistry();
  for (SceneComponent* c :
       std::initializer_list<SceneComponent*>{&panel, &acc, &lamps, &signals, &screen, &mirrors}) {
    // typeid on the dereferenced pointer gives the component's own class rather than
    // SceneComponent, and the registry is searched by that.
    const ClassInfo* info = r.find(typeid(*c));
    ASSERT_TRUE(info);
    for (const OperationInfo& op : info->operations) {
      EXPECT_TRUE(op.invoke(*c, {})) << info->name << "." << op.name;
      // A frame after each press also exercises the per-frame code in the state that press left
      // behind.
      t.step();
    }
  }
  // Every operation was invoked once, so these two toggles have flipped a single time and end up
  // on.
  EXPECT_TRUE(panel._door);
  EXPECT_TRUE(panel._engine);
}

TEST(Accessories, AccoffHidesEveryListedObject) {
  test::TestScene t;
  GameObject& a = t.object("A");
  GameObject& b = t.object("B");
  GameObject& other = t.object("Other");
  auto& acc = t.object("Accessories").addComponent<kumpulanacc>();
  // The null lies between two real objects, so hiding b proves that the walk does not stop at the
  // gap.
  acc.acc = {a, nullptr, b};
  t.step();
  acc.accoff();
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  EXPECT_TRUE(other.activeSelf());
}

// The driving scene's panel on a phone held sideways: every switch, on either page, owns the 9 mm
// square a fingertip covers about its middle, so that a finger aimed at it gets it and no other.
TEST(CabinPanelLayout, EverySwitchOwnsAFingertipsNineMillimetresOnAPhone) {
  struct Screen {
    int width, height;
    float pixelsPerMillimetre;
    const char* what;
  };
  // The first two are one phone at two scales: 160 / 25.4 is about 6.3 pixels per millimetre, and
  // 390 / 6.3 is about 62 mm; tripling both pixels and density gives the same height. The third
  // passes 0 for an unknown density, which the test replaces with 720 / 65, about 11.1 pixels per
  // millimetre.
  const Screen screens[] = {
      {844, 390, 160 / 25.4f, "a phone's CSS pixels, 62 mm tall"},
      {2532, 1170, 3 * 160 / 25.4f, "the same phone's device pixels"},
      {1560, 720, 0, "a 19.5:9 screen of unknown size, taken for 65 mm tall"},
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.what);
    test::TestScene t;
    t.app()->setPixelsPerMillimetre(screen.pixelsPerMillimetre);
    t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
    ASSERT_TRUE(t.runtime().loadSceneNow("Day_Scene"));
    // Until the start's veil has lifted from over the screen.
    for (int i = 0; i < 600 && (i < 3 || t.scene().find("Menu/StartFade")); ++i) t.step();
    // The loop above gives up after 600 frames, so a veil that never lifts fails here instead of
    // blocking the test. It also runs at least three frames before it trusts that the veil is
    // absent.
    ASSERT_FALSE(t.scene().find("Menu/StartFade"));
    // ASSERT_TRUE needs a function returning void and leaves only this lambda, not the test around
    // it.
    auto press = [&](const char* path) {
      GameObject* o = t.scene().find(path);
      ASSERT_TRUE(o && o->getComponent<Button>()) << path;
      o->getComponent<Button>()->press();
      t.step();
    };
    // With the engine off, a finger on a lamp's or the wipers' place finds that switch's idle face,
    // which does nothing, and not the neighbour next to it.
    for (const char* idle : {"Panel/Main/LightsIdle", "Panel/Main/WipersIdle"}) {
      const GameObject* o = t.scene().find(idle);
      ASSERT_TRUE(o) << idle;
      const Rect r = o->getComponent<RectTransform>()->screenRect();
      // The reach is worked out from the app's current height, since the phone's resolution is set
      // only further down.
      const float around =
          fingerReach(screen.pixelsPerMillimetre, static_cast<float>(t.app()->screenHeight()));
      EXPECT_EQ(
          widgetForFinger(widgetDrawingOrder(t.scene()), {r.x + r.width / 2, r.y + r.height / 2}, around), o)
          << idle;
    }
    press("Panel/Main/Engine");  // every switch shows with the engine running
    // The scene asks for its own full-screen mode as it starts: the screen is the phone's after that.
    t.app()->setResolution(screen.width, screen.height, false);
    const float mm = screen.pixelsPerMillimetre > 0 ? screen.pixelsPerMillimetre : screen.height / 65.0f;
    const float reach = fingerReach(screen.pixelsPerMillimetre, static_cast<float>(screen.height));
    for (const auto& [page, switches] : {std::pair{"Panel/Main", 9}, std::pair{"Panel/More", 8}}) {
      // The main page is checked first, while it is already showing; the second page is opened
      // through its button only when it cannot be found.
      if (!t.scene().find(page)) press("Panel/Main/MorePage");
      GameObject* shown = t.scene().find(page);
      ASSERT_TRUE(shown) << page;
      // Taken after the page change, because the order has to describe the widgets now on the
      // screen.
      const std::vector<GameObject*> order = widgetDrawingOrder(t.scene());
      int found = 0;
      for (Transform* child : shown->transform().children()) {
        const GameObject& s = child->gameObject();
        if (!hasLiveControl(s)) continue;
        const Rect r = s.getComponent<RectTransform>()->screenRect();
        const Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
        // The engine's idle face under a switch is covered while the engine runs.
        if (widgetAt(order, middle) != &s) continue;
        // Counts the switches that are really reachable, for comparison with the page's expected
        // number at the end.
        ++found;
        // A fingertip's square, its edges just inside, on a grid of points.
        const float half = 4.5f * mm - 0.01f;
        for (int i = 0; i <= 6; ++i)
          for (int j = 0; j <= 6; ++j) {
            // Indices 0, 3 and 6 give the one edge, the middle and the other edge. At 6.3 pixels
            // per millimetre, half is about 28.3 pixels, so the 49 points lie about 9.4 pixels
            // apart.
            const Vec2 at = middle + Vec2{-half + half * i / 3, -half + half * j / 3};
            const GameObject* got = widgetForFinger(order, at, reach);
            EXPECT_EQ(got, &s) << s.name() << " at " << at.x << ", " << at.y << " reaches "
                               << (got ? got->name() : "nothing");
          }
      }
      // Covered or dead widgets are skipped above, so without this count a page with a hidden
      // switch would pass unnoticed.
      EXPECT_EQ(found, switches) << page;
    }
  }
}

}  // namespace
}  // namespace bus
