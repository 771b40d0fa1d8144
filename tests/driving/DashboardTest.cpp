#include <gtest/gtest.h>

#include "driving/GearDisplay.h"
#include "driving/InputSystem.h"
#include "driving/ParkingBrakeHint.h"
#include "driving/ParkingBrakeLamp.h"
#include "driving/VehicleController2017.h"
#include "driving/fuel.h"
#include "driving/kmh.h"
#include "driving/spbu.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/widgets/Text.h"
#include "support/TestScene.h"

namespace bus {
namespace {

struct Dashboard : ::testing::Test {
  test::TestScene t;
  Text& speedText = t.object("kmh").addComponent<Text>();
  Text& fuelText = t.object("solar").addComponent<Text>();
  Text& refuelText = t.object("refuelsolar").addComponent<Text>();
  GameObject& bus = t.object("Bus");
  RigidBody& body = bus.addComponent<RigidBody>();
  GameObject& speedNeedle = t.object("SpeedNeedle", &bus);
  GameObject& revNeedle = t.object("RevNeedle", &bus);
  kmh& dash = bus.addComponent<kmh>();

  void SetUp() override {
    dash.kmhneedle = speedNeedle.transform();
    dash.rpmneedle = revNeedle.transform();
    dash.max = 200;
    dash.bensin = 10;
    dash.kecepatanhabis = 0.1f;
  }
};

TEST_F(Dashboard, SpeedReadoutAndNeedles) {
  bus.transform().setEulerAngles({0, 30, 0});
  body.setVelocity({0, 0, 10});
  t.step(2);  // the needles show the previous frame's speed
  EXPECT_EQ(speedText.text, "40 km/h");
  EXPECT_NEAR(
      Quat::Angle(speedNeedle.transform().rotation(), Quat::Euler(0, 30, 0) * Quat::Euler(-10, 0, -40)), 0,
      0.05f);
  EXPECT_NEAR(Quat::Angle(revNeedle.transform().rotation(), Quat::Euler(0, 30, 0) * Quat::Euler(-10, 0, -20)),
              0, 0.05f);
}

TEST_F(Dashboard, SpeedRoundsHalvesToEven) {
  struct Case {
    float mps;
    const char* shown;
  } cases[] = {
      {2.5f, "10 km/h"}, {0.125f, "0 km/h"}, {0.375f, "2 km/h"}, {0.625f, "2 km/h"}, {0.2f, "1 km/h"}};
  for (auto [mps, shown] : cases) {
    body.setVelocity({mps, 0, 0});
    t.step();
    EXPECT_EQ(speedText.text, shown) << mps;
  }
}

TEST_F(Dashboard, FuelDrainsWithTimeAndStopsAtEmpty) {
  t.step(60 * 50);
  EXPECT_EQ(fuelText.text, "5 L");
  EXPECT_EQ(refuelText.text, "195L");
  t.step(60 * 44);  // 94 s: 0.6 L left
  EXPECT_EQ(fuelText.text, "1 L");
  t.step(60 * 2);  // 96 s
  EXPECT_EQ(fuelText.text, "0 L");
  t.step(60 * 600);  // ten minutes on an empty tank
  EXPECT_EQ(fuelText.text, "0 L");
  EXPECT_EQ(refuelText.text, "200L") << "never more than the tank holds";
  dash.bensin = 1e30f;  // more than the tank holds, as a scene file may say
  t.step();
  EXPECT_EQ(fuelText.text, "200 L");
  dash.refuel();
  EXPECT_FLOAT_EQ(dash.bensin, 200);
  t.step();
  EXPECT_EQ(refuelText.text, "0L");
}

TEST_F(Dashboard, RunawayValuesStayInRange) {
  dash.bensin = -1e30f;
  body.setVelocity({3e38f, 3e38f, 0});
  t.step();
  EXPECT_EQ(dash.fuel, 0);
  EXPECT_EQ(dash.kaemha, std::numeric_limits<int>::max());
}

TEST(Fuel, MirrorsTheReadouts) {
  test::TestScene t;
  auto& a = t.object("A").addComponent<Text>();
  auto& b = t.object("B").addComponent<Text>();
  auto& c = t.object("C").addComponent<Text>();
  auto& d = t.object("D").addComponent<Text>();
  auto& f = t.object("Mirror").addComponent<fuel>();
  f.solar = a;
  f.solarui = b;
  f.refuel = c;
  f.refuelui = d;
  a.text = "12 L";
  c.text = "188L";
  t.step();
  EXPECT_EQ(b.text, "12 L");
  EXPECT_EQ(d.text, "188L");
}

TEST(FuelStation, StopsThePlayerAndShowsThePanel) {
  test::TestScene t;
  GameObject& controls = t.object("Controls");
  GameObject& panel = t.object("Panel");
  panel.setActive(false);
  auto& in = t.object("Input").addComponent<InputSystem>();
  in.controllType = InputType::Mobile;
  in.motorInput = 1;
  auto& station = t.object("Station").addComponent<spbu>();
  station.inp = in;
  station.control = controls;
  station.bensin = panel;
  GameObject& car = t.object("Car");
  auto& carBox = car.addComponent<BoxCollider>();
  GameObject& bus = t.object("Bus");
  bus.setTag("Player");
  auto& busBox = bus.addComponent<BoxCollider>();
  t.step();

  station.onZoneEnter(carBox);
  EXPECT_TRUE(controls.activeSelf());
  EXPECT_FALSE(in.handBrake);

  station.onZoneEnter(busBox);
  EXPECT_FALSE(controls.activeSelf());
  EXPECT_TRUE(in.handBrake);
  EXPECT_FLOAT_EQ(in.motorInput, 0);
  EXPECT_TRUE(panel.activeSelf());
}

// The pumps sell at the station's price from the balance: a full tank when it pays, else as many
// litres as it buys, and the screen says which.
TEST_F(Dashboard, TheStationSellsFuelFromTheBalanceAsFarAsItGoes) {
  struct Case {
    int price, balance;
    float inTank;
    int balanceAfter;
    float tankAfter;
    const char* receipt;
  } cases[] = {
      // 189.5 L: a part litre costs a whole rupiah.
      {3, 1000, 10.5f, 431, 200, "Paid Rp. 569 for 190 L, Rp. 431 left"},
      {3, 300, 10, 0, 110, "Rp. 300 bought only 100 L: the tank is not full"},
      {3, 0, 10, 0, 10, "No money for fuel"},
      {3, -50, 10, -50, 10, "No money for fuel"},
      {3, 500, 200, 500, 200, "The tank is full"},
      {0, 0, 10, 0, 200, "The tank is full"},  // a free station
  };
  auto& station = t.object("Station").addComponent<spbu>();
  GameObject& receiptObject = t.object("Receipt");
  Text& receipt = receiptObject.addComponent<Text>();
  receiptObject.setActive(false);
  station.receiptText = receipt;
  station.receiptSeconds = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.receipt);
    station.pricePerLitre = c.price;
    t.store().setInt("rp", c.balance);
    dash.bensin = c.inTank;
    station.refuel();
    EXPECT_EQ(t.store().getInt("rp"), c.balanceAfter);
    EXPECT_FLOAT_EQ(dash.bensin, c.tankAfter);
    EXPECT_EQ(receipt.text, c.receipt);
    EXPECT_TRUE(receiptObject.activeSelf());
  }
  t.step(70);  // the receipt goes after its second
  EXPECT_FALSE(receiptObject.activeSelf());
}

// A bus stop sets the parking brake: the lamp holds while it does, and the first GAS it holds back
// brings up the hint, once a hold, for its few seconds or until BRAKE lets go.
TEST(ParkingBrake, TheLampHoldsWithTheBrakeAndTheFirstHeldBackGasBringsTheHint) {
  test::TestScene t;
  auto& in = t.object("Input").addComponent<InputSystem>();
  in.controllType = InputType::Mobile;
  GameObject& lamp = t.object("Lamp");
  GameObject& hint = t.object("Hint");
  auto& lamps = t.object("Dashboard").addComponent<ParkingBrakeLamp>();
  lamps.lamps = {lamp};
  auto& hints = t.object("Hints").addComponent<ParkingBrakeHint>();
  hints.hint = hint;
  hints.showSeconds = 2;
  t.step();
  EXPECT_FALSE(lamp.activeSelf());
  EXPECT_FALSE(hint.activeSelf());

  in.rempark();
  t.step();
  EXPECT_TRUE(lamp.activeSelf());
  EXPECT_FALSE(hint.activeSelf()) << "no hint before the driver asks to move";
  in.Throttle();
  t.step();
  EXPECT_TRUE(hint.activeSelf());
  t.step(60);
  EXPECT_TRUE(hint.activeSelf());
  t.step(61);
  EXPECT_FALSE(hint.activeSelf()) << "gone after its seconds";
  in.ThrottleRelease();
  t.step();
  in.Throttle();
  t.step();
  EXPECT_FALSE(hint.activeSelf()) << "once a hold";

  in.Brake(false);
  t.step();
  EXPECT_FALSE(lamp.activeSelf());
  in.rempark();
  t.step();
  EXPECT_TRUE(hint.activeSelf()) << "the next hold with the gas down hints again";
  in.Brake(false);
  t.step();
  EXPECT_FALSE(hint.activeSelf()) << "and BRAKE letting go takes it away";
}

// The gear read-out finds the bus it sits under and counts gears from 1.
TEST(GearReadout, ShowsTheDirectionAndTheGearOfTheBusAboveIt) {
  test::TestScene t;
  GameObject& bus = t.object("Bus");
  auto& car = bus.addComponent<VehicleController2017>();
  GameObject& gear = t.object("Gear", &t.object("Dashboard", &bus));
  Text& text = gear.addComponent<Text>();
  gear.addComponent<GearDisplay>();
  struct Case {
    int gear;
    float forward;  // m/s along the bus
    const char* shown;
  };
  // Without a driver's choice the direction is the way the bus rolls.
  const Case rolling[] = {{0, 0, "D 1"}, {4, 12, "D 5"}, {0, -2, "R 1"}, {0, -0.01f, "D 1"}};  // the last: settling
  for (auto [g, forward, shown] : rolling) {
    car.currentGear = g;
    car.localVel = {0, 0, forward};
    car.reversing = forward < 0;
    t.step();
    EXPECT_EQ(text.text, shown) << g << " " << forward;
  }
  // With one, it is what the driver chose: R before the bus moves, D while it rolls back on a hill.
  auto& input = t.object("Input").addComponent<InputSystem>();
  struct Chosen {
    bool reverse;
    float forward;
    const char* shown;
  } chosen[] = {{true, 0, "R 1"}, {false, -2, "D 1"}, {true, -3, "R 1"}};
  car.currentGear = 0;
  for (auto [reverse, forward, shown] : chosen) {
    input.reversing = reverse;
    car.localVel = {0, 0, forward};
    car.reversing = forward < 0;
    t.step();
    EXPECT_EQ(text.text, shown) << reverse << " " << forward;
  }
}

}  // namespace
}  // namespace bus
