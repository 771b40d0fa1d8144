// The bus route of the shipped driving scene, played as a player plays it: the cabin panel, a bus
// stop, the fuel station's panel and the way out of the drive.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "body/passanger.h"
#include "driving/InputSystem.h"
#include "driving/VehicleController2017.h"
#include "driving/kmh.h"
#include "engine/headless/InputScript.h"
#include "engine/physics/BulletPhysics.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"
#include "support/TestScene.h"

namespace bus {
namespace {

struct Route : ::testing::Test {
  test::TestScene t;
  VehicleController2017* car = nullptr;
  InputSystem* input = nullptr;
  engine::InputScript script;

  void load(int carId = 0, bool physics = true) {
    t.store().setInt(keys::CarID, carId);
    if (physics) t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
    ASSERT_TRUE(t.runtime().loadSceneNow("Day_Scene"));
    t.step(2);
    car = t.scene().findObjectOfType<VehicleController2017>();
    input = t.scene().findObjectOfType<InputSystem>();
    ASSERT_TRUE(car && input);
  }
  void play(const char* file) {
    std::string error;
    ASSERT_TRUE(engine::InputScript::load(std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes/inputs" / file,
                                          1.0f / 60, script, error))
        << error;
    t.runtime().setInputFeed([this](engine::Runtime& rt) { script.apply(rt); });
  }
  void press(const std::string& path) {
    GameObject* o = t.scene().find(path);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    ASSERT_TRUE(b) << path << " is not a shown button";
    b->press();
  }
  void finger(const char* path, bool down) {
    GameObject* o = t.scene().find(path);
    auto* pedal = o ? o->getComponent<EventTrigger>() : nullptr;
    ASSERT_TRUE(pedal) << path;
    down ? pedal->down() : pedal->up();
  }
  bool shown(const std::string& path) { return t.scene().find(path) != nullptr; }
  /// Presses a cabin panel switch ("Main/Door", "More/Fill"), turning to its page first.
  void pressSwitch(const std::string& path) {
    const bool more = path.starts_with("More/");
    if (!shown("Panel/" + path.substr(0, path.find('/')))) {
      press(more ? "Panel/Main/MorePage" : "Panel/More/MainPage");
      t.step();
    }
    press("Panel/" + path);
  }
  /// Whether a cabin panel switch's lamp is lit, on whichever page it is.
  bool lit(const std::string& path) {
    GameObject* panel = t.scene().find("Panel");
    Transform* lamp = panel ? panel->transform().find(path + "/Lamp") : nullptr;
    return lamp && lamp->gameObject().activeSelf();
  }
  /// An object of the driven bus, shown or not.
  GameObject* onBus(const std::string& path) {
    Transform* p = car->transform().find(path);
    return p ? &p->gameObject() : nullptr;
  }
  bool busShows(const std::string& path) {
    GameObject* o = onBus(path);
    return o && o->activeInHierarchy();
  }
  bool animBool(const std::string& object, const char* parameter) {
    GameObject* o = onBus("Cabin/" + object);
    Animator* a = o ? o->getComponent<Animator>() : nullptr;
    return a && a->GetBool(parameter);
  }
  float z() const { return car->transform().position().z; }
  /// Steers on the touch arrows toward `aim` at about `mph`, a step at a time, as a driver does,
  /// until the bus is close to it or `until` says the drive has got where it was going.
  void driveToward(Vec3 aim, float mph, const std::function<bool()>& until) {
    int steer = 0;
    bool gas = false;
    auto set = [&](int want) {
      // The arrows go with the controls, which the pumps hide.
      if (want == steer || !shown("Canvas/Controls")) return;
      if (steer) finger(steer > 0 ? "Canvas/Controls/Arrows/Right" : "Canvas/Controls/Arrows/Left", false);
      steer = want;
      if (steer) finger(steer > 0 ? "Canvas/Controls/Arrows/Right" : "Canvas/Controls/Arrows/Left", true);
    };
    for (int frame = 0; frame < 60 * 200 && !until(); ++frame) {
      Vec3 at = car->transform().position(), f = car->transform().forward();
      float dx = aim.x - at.x, dz = aim.z - at.z;
      if (std::hypot(dx, dz) < 8) break;
      float angle = std::atan2(f.z * dx - f.x * dz, f.x * dx + f.z * dz);
      set(angle > 0.03f ? 1 : angle < -0.03f ? -1 : 0);
      if (gas != (car->currentSpeed < mph) && shown("Canvas/Controls")) {
        gas = !gas;
        finger("Canvas/Controls/Gas", gas);
      }
      t.step();
    }
    set(0);
    if (gas && shown("Canvas/Controls")) finger("Canvas/Controls/Gas", false);
  }
};

TEST_F(Route, TheScriptedRunPullsIntoTheFirstStopBoardsAndDrivesOn) {
  play("route.txt");
  load();
  auto* stop = t.scene().find("Route/BusStop1")->getComponent<passanger>();
  auto* ui = t.scene().find("Canvas")->getComponent<Canvas>();
  auto* announcer = t.scene().find("Announcer")->getComponent<AudioSource>();
  ASSERT_TRUE(stop && ui && announcer);
  EXPECT_FALSE(busShows("BodyKit/Light/Headlight")) << "lamps are off until switched on";

  while (!stop->_timer && t.time().time < 45) t.step();
  ASSERT_TRUE(stop->_timer) << "the bus never pulled into the first stop";
  double arrived = t.time().time;
  // The announcement played on the way, the stop stopped the bus, opened the door and boarded.
  ASSERT_TRUE(announcer->lastOneShot());
  EXPECT_EQ(announcer->lastOneShot()->name, "nextstop");
  EXPECT_TRUE(animBool("animdoor", "door"));
  EXPECT_TRUE(animBool("penumpang", "pass"));
  EXPECT_TRUE(input->handBrake);
  EXPECT_TRUE(busShows("Dashboard/ParkingBrake/Lamp"));
  EXPECT_FALSE(ui->enabled());
  EXPECT_TRUE(shown("Route/BusStop1/Totem/Served"));
  EXPECT_TRUE(shown("Route/BusStop1/Riders/Rider3")) << "the riders wait at the stop as the bus comes in";
  EXPECT_TRUE(shown("Panel/Main/Door")) << "the cabin panel stays usable during the stop";
  EXPECT_TRUE(busShows("BodyKit/Light/Headlight"));
  EXPECT_TRUE(busShows("BodyKit/sein/Right"));

  while (!ui->enabled() && t.time().time < arrived + 20) t.step();
  EXPECT_NEAR(t.time().time - arrived, 13.0, 0.05);
  // Meanwhile the riders waiting there walked to the door and got on.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(shown("Route/BusStop1/Riders/Rider" + std::to_string(i))) << i;
  GameObject* aboard = t.scene().find("RouteCanvas/Guide/Aboard");
  ASSERT_TRUE(aboard);
  EXPECT_EQ(aboard->getComponent<Text>()->text, "4");

  // GAS against the parking brake: both lamps lit and the hint up until BRAKE lets go.
  while (t.time().time < 49.2) t.step();
  EXPECT_TRUE(busShows("Dashboard/ParkingBrake/Lamp"));
  EXPECT_TRUE(shown("Canvas/Controls/Rem/ParkLamp"));
  EXPECT_TRUE(shown("Canvas/BrakeHint"));
  while (t.time().time < 50.3) t.step();
  EXPECT_FALSE(busShows("Dashboard/ParkingBrake/Lamp"));
  EXPECT_FALSE(shown("Canvas/Controls/Rem/ParkLamp"));
  EXPECT_FALSE(shown("Canvas/BrakeHint"));

  while (t.time().time < 63) t.step();
  EXPECT_FALSE(animBool("animdoor", "door")) << "closed from the panel";
  EXPECT_FALSE(input->handBrake) << "released with the brake pedal";
  EXPECT_GT(z(), 440);
  EXPECT_GT(car->currentSpeed, 15);
  EXPECT_NEAR(car->transform().position().x, 0, 3) << "back in the lane";
  for (const char* s : {"Hazard", "Left", "Right"})
    EXPECT_FALSE(busShows(std::string("BodyKit/sein/") + s)) << s;
  EXPECT_FALSE(shown("Route/BusStop2/Totem/Served")) << "the next stop is still ahead";
  EXPECT_TRUE(shown("Route/BusStop2/Totem/Board")) << "and its sign stands there";
}

// The fuel station stops the bus and hides the driving controls; either button of its panel puts
// the controls back and releases the parking brake, and the bus drives on.
TEST_F(Route, TheFuelStationPanelLetsTheBusDriveOn) {
  struct Case {
    const char* button;
    bool fillsTheTank;
  } cases[] = {{"Canvas/RefuelPanel/Refuel", true}, {"Canvas/RefuelPanel/DriveOn", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    test::TestScene fresh;
    std::swap(t, fresh);
    load();
    // Up the main street and off it into the station's lane beside it.
    Vec3 pumps = t.scene().find("FuelStation")->transform().position();
    auto atThePumps = [&] { return shown("Canvas/RefuelPanel"); };
    for (Vec3 aim :
         {Vec3{1.8f, 0, pumps.z - 130}, Vec3{pumps.x, 0, pumps.z - 62}, Vec3{pumps.x, 0, pumps.z + 30}})
      driveToward(aim, aim.x < 5 ? 35 : 20, atThePumps);
    ASSERT_TRUE(shown("Canvas/RefuelPanel"));
    EXPECT_TRUE(shown("RouteSigns/FuelAhead")) << "the sign lit up on the way in";
    for (double in = t.time().time; car->currentSpeed > 0.5f && t.time().time < in + 20;) t.step();
    EXPECT_LT(car->currentSpeed, 1);
    EXPECT_TRUE(input->handBrake);
    EXPECT_FALSE(shown("Canvas/Controls"));
    kmh& tank = *car->gameObject().getComponent<kmh>();
    float before = tank.bensin;
    ASSERT_LT(before, tank.max);

    press(c.button);
    t.step();
    EXPECT_FALSE(shown("Canvas/RefuelPanel"));
    EXPECT_TRUE(shown("Canvas/Controls"));
    EXPECT_FALSE(input->handBrake);
    if (c.fillsTheTank)
      EXPECT_NEAR(tank.bensin, tank.max, 0.1f);
    else
      EXPECT_NEAR(tank.bensin, before, 0.1f);

    // Out of the lane and back onto the street.
    float station = z();
    finger("Canvas/Controls/Gas", false);
    for (Vec3 aim :
         {Vec3{pumps.x, 0, pumps.z + 40}, Vec3{1.8f, 0, pumps.z + 125}, Vec3{1.8f, 0, pumps.z + 180}})
      driveToward(aim, 20, [] { return false; });
    EXPECT_GT(z(), station + 150) << "back on the street";
    EXPECT_NEAR(car->transform().position().x, 1.8f, 2.5f);
    EXPECT_GT(car->currentSpeed, 15);
    EXPECT_FALSE(shown("RouteSigns/FuelAhead")) << "and went out behind the station";
  }
}

// The pumps have a lane of their own: a bus that keeps to the street drives past them.
TEST_F(Route, TheFuelStationStopsOnlyABusThatTurnsIn) {
  load();
  float pumps = t.scene().find("FuelStation")->transform().position().z;
  bool stopped = false;
  driveToward({1.8f, 0, pumps + 160}, 35, [&] { return stopped |= shown("Canvas/RefuelPanel"); });
  EXPECT_FALSE(stopped);
  EXPECT_GT(z(), pumps + 140);
  EXPECT_GT(car->currentSpeed, 20);
  EXPECT_TRUE(shown("Canvas/Controls"));
}

// VIEW swaps the driving cameras for the view from above, which keeps over the bus, north up.
TEST_F(Route, TheViewButtonShowsTheBusFromAboveAndBack) {
  load();
  GameObject* driving = t.scene().find("Main Camera");
  ASSERT_TRUE(driving);
  finger("Canvas/Controls/Gas", true);
  t.step(60 * 5);
  press("Canvas/Controls/View");
  t.step(60 * 3);
  EXPECT_FALSE(driving->activeSelf());
  GameObject* high = t.scene().find("TopView/HighCamera");
  ASSERT_TRUE(high);
  Vec3 bus = car->transform().position(), cam = high->transform().position();
  EXPECT_GT(cam.y, bus.y + 60);
  EXPECT_LT(cam.z, bus.z) << "south of the bus, looking north";
  EXPECT_NEAR(cam.x, bus.x, 1);
  EXPECT_GT(Vec3::Dot(high->transform().forward(), (bus - cam).normalized()), 0.99f);
  press("Canvas/Controls/View");
  t.step();
  EXPECT_TRUE(driving->activeSelf());
  EXPECT_FALSE(shown("TopView"));
}

TEST_F(Route, EscapeOrTheMenuButtonPausesTheDriveAndTheGarageIsOneButtonAway) {
  t.store().setInt(keys::FirstRun, keys::kYes);
  t.store().setInt(keys::Money, 5000);
  load(0, false);
  t.tap(Key::Escape);
  t.step();
  EXPECT_FALSE(shown("Menu/PauseMenu")) << "not while the start fade shows";
  t.step(90);
  EXPECT_FALSE(shown("Menu/StartFade"));
  t.tap(Key::Escape);
  t.step();
  EXPECT_TRUE(shown("Menu/PauseMenu"));
  EXPECT_EQ(t.time().timeScale, 0);
  press("Menu/PauseMenu/Resume");
  t.step();
  EXPECT_FALSE(shown("Menu/PauseMenu"));
  EXPECT_EQ(t.time().timeScale, 1);
  EXPECT_TRUE(shown("Canvas/Controls")) << "the touch controls stay";
  // H is the horn here: it must not wipe the save as the garage's debug key does.
  t.tap(Key::H);
  t.step();
  EXPECT_EQ(t.store().getInt(keys::Money), 5000);

  press("Menu/PauseButton");
  t.step();
  EXPECT_EQ(t.time().timeScale, 0);
  press("Menu/PauseMenu/Garage");
  for (int i = 0; i < 10 && t.runtime().activeSceneName() != "Garage"; ++i) t.step();
  EXPECT_EQ(t.runtime().activeSceneName(), "Garage");
  EXPECT_EQ(t.time().timeScale, 1);
}

TEST_F(Route, ThePhoneOpensFromTheDrivingScreenShowsTheClockAndTakesThePlayerToParking) {
  load(0, false);
  press("Menu/PhoneButton");
  t.step();
  ASSERT_TRUE(shown("Menu/Phone"));
  EXPECT_NE(t.scene().find("Menu/Phone/Time")->getComponent<Text>()->text.find(" : "), std::string::npos);
  GameObject* cabinPanel = t.scene().find("Panel");
  ASSERT_TRUE(cabinPanel);
  press("Menu/Phone/Panel");
  t.step();
  EXPECT_FALSE(cabinPanel->activeSelf());
  press("Menu/Phone/Close");
  t.step();
  EXPECT_FALSE(shown("Menu/Phone"));
  press("Menu/PhoneButton");
  t.step();
  press("Menu/Phone/Parking");
  for (int i = 0; i < 10 && t.runtime().activeSceneName() != "Day_Car"; ++i) t.step();
  EXPECT_EQ(t.runtime().activeSceneName(), "Day_Car");
}

// Every bus wears the same lamps, signals, mirrors and rain glass, worked from the cabin panel.
TEST_F(Route, TheCabinPanelWorksEachBusLampsSignalsMirrorsAndGlass) {
  struct Step {
    const char* button;
    std::vector<const char*> shows, hides;
    // Panel buttons whose lamps are lit, and dark, after the press.
    std::vector<const char*> lit, dark;
  } steps[] = {
      {"Main/Lights",
       {"BodyKit/Light/Headlight"},
       {"BodyKit/Light/HighBeam"},
       {"Main/Lights", "More/BeamOff"},
       {"More/BeamOn"}},
      {"More/BeamOn", {"BodyKit/Light/HighBeam"}, {}, {"More/BeamOn"}, {"More/BeamOff"}},
      {"More/BeamOff",
       {"BodyKit/Light/Headlight"},
       {"BodyKit/Light/HighBeam"},
       {"More/BeamOff"},
       {"More/BeamOn"}},
      {"More/BrakeOn", {"BodyKit/Light/BrakeLight"}, {}, {"More/BrakeOn"}, {"More/BrakeOff"}},
      {"More/BrakeOff", {}, {"BodyKit/Light/BrakeLight"}, {"More/BrakeOff"}, {"More/BrakeOn"}},
      {"Main/SignalLeft",
       {"BodyKit/sein/Left"},
       {"BodyKit/sein/Right", "BodyKit/sein/Hazard"},
       {"Main/SignalLeft"},
       {"Main/SignalRight", "Main/Hazard", "Main/SignalOff"}},
      {"Main/SignalRight",
       {"BodyKit/sein/Right"},
       {"BodyKit/sein/Left", "BodyKit/sein/Hazard"},
       {"Main/SignalRight"},
       {"Main/SignalLeft", "Main/Hazard", "Main/SignalOff"}},
      {"Main/Hazard",
       {"BodyKit/sein/Hazard"},
       {"BodyKit/sein/Left", "BodyKit/sein/Right"},
       {"Main/Hazard"},
       {"Main/SignalLeft", "Main/SignalRight", "Main/SignalOff"}},
      {"Main/SignalOff",
       {},
       {"BodyKit/sein/Left", "BodyKit/sein/Right", "BodyKit/sein/Hazard"},
       {"Main/SignalOff"},
       {"Main/SignalLeft", "Main/SignalRight", "Main/Hazard"}},
      {"More/Mirrors", {"BodyKit/spion/WingMirrorL", "BodyKit/spion/WingMirrorR"}, {}, {"More/Mirrors"}, {}},
      {"Main/Wipers", {"BodyKit/glassrain/Streaks"}, {"BodyKit/glassrain/Clear"}, {"Main/Wipers"}, {}},
      {"Main/Wipers", {"BodyKit/glassrain/Clear"}, {"BodyKit/glassrain/Streaks"}, {}, {"Main/Wipers"}},
  };
  for (int bus = 0; bus < 4; ++bus) {
    SCOPED_TRACE("bus " + std::to_string(bus));
    test::TestScene fresh;
    std::swap(t, fresh);
    load(bus, false);
    // The engine starts off: its lamp shows red and the electric switches are away.
    EXPECT_TRUE(shown("Panel/Main/Engine/Off"));
    EXPECT_FALSE(shown("Panel/Main/Engine/On"));
    EXPECT_FALSE(shown("Panel/Main/Lights"));
    EXPECT_FALSE(busShows("BodyKit/spion/WingMirrorL"));
    EXPECT_TRUE(busShows("BodyKit/glassrain/Clear"));
    press("Panel/Main/Engine");
    t.step();
    EXPECT_TRUE(shown("Panel/Main/Engine/On"));
    EXPECT_TRUE(shown("Panel/Main/Lights"));
    for (const Step& s : steps) {
      pressSwitch(s.button);
      t.step();
      for (const char* p : s.shows) EXPECT_TRUE(busShows(p)) << s.button << ": " << p;
      for (const char* p : s.hides) EXPECT_FALSE(busShows(p)) << s.button << ": " << p;
      for (const char* b : s.lit) EXPECT_TRUE(lit(b)) << s.button << ": " << b;
      for (const char* b : s.dark) EXPECT_FALSE(lit(b)) << s.button << ": " << b;
    }
    EXPECT_FALSE(lit("Main/Door"));
    pressSwitch("Main/Door");
    t.step();
    EXPECT_TRUE(animBool("animdoor", "door"));
    EXPECT_TRUE(shown("Panel/Main/Door/Lamp"));
    kmh& tank = *car->gameObject().getComponent<kmh>();
    tank.bensin = 3;
    pressSwitch("More/Fill");
    t.step();
    EXPECT_NEAR(tank.bensin, tank.max, 0.1f);
  }
}

}  // namespace
}  // namespace bus
