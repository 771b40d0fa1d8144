/*
 * Puts one simulated bus through set speeds and pedal commands and compares the torques, angles,
 * lamps, gears and revs it ends up with against worked values. Tests of Move() go through drive(),
 * which needs a frame before the command, so that the speed is measured, and one after it before
 * results are read. The gear tests send no command: they set a speed and count frames, because
 * shifts are spread over several frames. A TEST_F starts with a new scene and bus, but inside a
 * test the state carries over from one drive to the next, and some expectations rest on that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BusFixture.h"
#include "state/StoredKeys.h"

namespace bus {
namespace {

using test::TestBus;

struct Controller : ::testing::Test {
  // Members are built in this order and destroyed in reverse: the bus needs the scene, and car
  // refers into the bus.
  test::TestScene t;
  TestBus bus{t};
  VehicleController2017& car = *bus.car;

  /// Sets the speed, lets the controller measure it, then applies a command.
  void drive(float mph, float motor, float steer = 0, bool hand = false) {
    bus.setSpeed(mph);
    t.step();
    car.Move(motor, steer, hand);
    t.step();
  }
  // Wheels 0 and 1 are the front pair, 2 and 3 the rear pair.
  float brake(int i) const { return bus.wheels[i]->brakeTorque; }
};

TEST_F(Controller, BrakePrioritiesAndLamps) {
  // The dead zone includes its edges: ±0.07 still counts as no pedal and gives 280 on all wheels
  // without brake lamps, while 0.0701 releases the brakes. A pedal against the motion brakes in
  // proportion, with the rear at half the front: 0.5 gives 700 and 350.
  struct Case {
    const char* what;
    float mph, motor;
    bool hand;
    float front, rear;
    bool brakeLamps, reverseLamps;
  } cases[] = {
      {"no pedal at +0.07", 20, 0.07f, false, 280, 280, false, false},
      {"no pedal at -0.07", 20, -0.07f, false, 280, 280, false, false},
      {"just past the dead zone drives", 20, 0.0701f, false, 0, 0, false, false},
      {"backwards while rolling forwards brakes", 20, -1, false, 1400, 700, true, false},
      {"half pedal against the motion", 20, -0.5f, false, 700, 350, true, false},
      {"forwards while rolling backwards brakes", -5, 1, false, 1400, 700, true, false},
      {"backwards while rolling backwards reverses", -5, -1, false, 0, 0, false, true},
      {"parking brake wins, rear only", 20, 1, true, 0, 1400, true, false},
  };
  for (const Case& c : cases) {
    // Torque left by one row must not pass for the next row's result. The parking brake row can
    // expect 0 in front only because the wheels start at 0, as that brake does not write the front
    // pair.
    for (WheelCollider* w : bus.wheels) w->brakeTorque = 0;
    drive(c.mph, c.motor, 0, c.hand);
    EXPECT_FLOAT_EQ(brake(0), c.front) << c.what;
    EXPECT_FLOAT_EQ(brake(1), c.front) << c.what;
    EXPECT_FLOAT_EQ(brake(2), c.rear) << c.what;
    EXPECT_FLOAT_EQ(brake(3), c.rear) << c.what;
    EXPECT_FLOAT_EQ(bus.brakeLamp->intensity, c.brakeLamps ? 1.0f : 0.0f) << c.what;
    EXPECT_FLOAT_EQ(bus.tail->getFloat("_Intensity"), c.brakeLamps ? 0.1f : 0.0f) << c.what;
    EXPECT_FLOAT_EQ(bus.reverseLamp->intensity, c.reverseLamps ? 1.0f : 0.0f) << c.what;
  }
}

TEST_F(Controller, ParkingBrakeKeepsTheFrontBrakes) {
  // The full backward pedal leaves 1400 on the front wheels, and the parking brake must not clear
  // it. The rear goes from 700 to 1400.
  drive(20, -1);
  ASSERT_FLOAT_EQ(brake(0), 1400);
  drive(20, 0, 0, true);
  EXPECT_FLOAT_EQ(brake(0), 1400);
  EXPECT_FLOAT_EQ(brake(2), 1400);
}

TEST_F(Controller, MotorTorqueIsClampedToTheEnginePower) {
  drive(5, 1);
  EXPECT_FLOAT_EQ(bus.wheels[2]->motorTorque, 1400);  // 1400 × 2 asked
  EXPECT_FLOAT_EQ(bus.wheels[3]->motorTorque, 1400);
  EXPECT_FLOAT_EQ(bus.wheels[0]->motorTorque, 0);
  // Full reverse gives half the forward limit. The quarter pedal below stays under the clamp: 1400
  // × 2 × 0.25 = 700.
  drive(5, -1);
  EXPECT_FLOAT_EQ(bus.wheels[2]->motorTorque, -700);
  drive(5, 0.25f);
  EXPECT_FLOAT_EQ(bus.wheels[3]->motorTorque, 700);
}

TEST_F(Controller, DragSwitchesAtTopSpeed) {
  struct Case {
    // The last row slows down again after 120 mph, so the low drag must be restored and not just
    // set once.
    float mph, drag;
  } cases[] = {{73.9f, 0.03f}, {74.01f, 0.3f}, {120, 0.3f}, {0, 0.03f}};
  for (auto [mph, drag] : cases) {
    drive(mph, 1);
    EXPECT_FLOAT_EQ(bus.body->drag(), drag) << mph;
  }
}

TEST_F(Controller, SteeringLockShrinksWithSpeedAndNeverGoesNaN) {
  // The expected angles fit a lock of 430 / mph held to at most 43°: 86 becomes 43 at 5 mph, 21.5
  // at 20 mph and 10 at 43 mph. The last row shows that the lock clamps and does not scale: 0.1 ×
  // 43 = 4.3 lies under the 10.75 allowed at 40 mph and passes unchanged.
  struct Case {
    float mph, steer, angle;
  } cases[] = {{0, 1, 43},  {0, -1, -43},  {5, 1, 43},      {20, 1, 21.5f},
               {43, 1, 10}, {43, -1, -10}, {40, 0.1f, 4.3f}};
  for (auto [mph, steer, angle] : cases) {
    drive(mph, 1, steer);
    EXPECT_NEAR(bus.wheels[0]->steerAngle, angle, 1e-3f) << mph;
    EXPECT_NEAR(bus.wheels[1]->steerAngle, angle, 1e-3f) << mph;
  }
  car.maxSteer = 0;  // 0 / 0 at a standstill
  drive(0, 1, 1);
  EXPECT_FALSE(std::isnan(bus.wheels[0]->steerAngle));
  EXPECT_FLOAT_EQ(bus.wheels[0]->steerAngle, 0);
}

TEST_F(Controller, ControlTypeChoosesTheSteeringSource) {
  // The tilt of 0.5 and the steer argument of 0.2 differ, so the angle tells which source was
  // used: 0.5 × 43 = 21.5 against 0.2 × 43 = 8.6. The row for 7 must follow the row for 2, whose
  // angle it expects to find.
  t.input().setAcceleration({0.5f, 0, -1});
  struct Case {
    int scheme;
    float angle;
  } cases[] = {{0, 43 * 0.2f}, {1, 43 * 0.2f}, {2, 21.5f}, {7, 21.5f}};  // 7 leaves the last angle
  for (auto [scheme, angle] : cases) {
    // The key changes while the same car runs, so the controller has to read it again after it has
    // begun.
    t.store().setInt(keys::ControlType, scheme);
    drive(0, 1, 0.2f);
    EXPECT_NEAR(bus.wheels[0]->steerAngle, angle, 1e-4f) << scheme;
  }
}

TEST_F(Controller, WithoutControlOnlyRevsAndModelsFollow) {
  car.canControll = false;
  drive(20, 1, 1, true);
  for (WheelCollider* w : bus.wheels) {
    EXPECT_FLOAT_EQ(w->motorTorque, 0);
    EXPECT_FLOAT_EQ(w->brakeTorque, 0);
    EXPECT_FLOAT_EQ(w->steerAngle, 0);
  }
  EXPECT_FLOAT_EQ(bus.brakeLamp->intensity, 1);  // untouched
  // 20 mph is two thirds of the way through gear 0's band, so a second of smoothing takes the revs
  // well past 0.3.
  t.step(60);
  EXPECT_GT(car.Revs, 0.3f);
  EXPECT_NEAR(car.currentSpeed, 20, 1e-3f);
}

TEST_F(Controller, RevsFollowTheGearBand) {
  // 15 mph is the middle of gear 0's band (0 … 30 mph): the smoothed factor heads for 0.5.
  bus.setSpeed(15);
  t.step(120);
  EXPECT_EQ(car.currentGear, 0);
  EXPECT_NEAR(car.GearFactor, 0.5f, 1e-3f);
  EXPECT_NEAR(car.Revs, 0.5f, 1e-3f);
  // In gear 1 the floor is 1 − (1 − 0.1)² = 0.19.
  car.currentGear = 1;
  bus.setSpeed(30);
  t.step();
  // Clearing the factor drops what smoothing has kept of the earlier 0.5. Gear 1's band begins at
  // 30 mph, so the target is 0 as well and the revs rest on the floor.
  car.GearFactor = 0;
  car.CalculateRevs();
  EXPECT_NEAR(car.Revs, 0.19f, 1e-5f);
}

TEST_F(Controller, OneGearPerPassWithVolumeDips) {
  // One frame lets the components begin before the speed is set.
  t.step();
  bus.setSpeed(29);
  t.step(30);
  EXPECT_EQ(car.currentGear, 0);

  bus.setSpeed(100);  // far past gear 0 and 1: the routine walks up one shift at a time
  t.step(3);
  EXPECT_FLOAT_EQ(bus.engine->volume, 0.3f);
  EXPECT_EQ(car.currentGear, 0);  // torque keeps flowing in the old gear during the dip
  // Each up-shift takes several frames, so the counts here are chosen to land between shifts: gear
  // 1 by frame 21 after the change of speed, gear 2 by frame 41. 100 mph belongs to gear 3, where
  // the walk stops.
  t.step(18);
  EXPECT_EQ(car.currentGear, 1);
  t.step(20);
  EXPECT_EQ(car.currentGear, 2);
  t.step(60);
  EXPECT_EQ(car.currentGear, 3);
  EXPECT_FLOAT_EQ(bus.engine->volume, 1.0f);

  bus.setSpeed(85);  // below gear 3's floor of 90 mph: down-shift with a one-frame dip to 0.7
  int frames = 0;
  while (bus.engine->volume != 0.7f && frames++ < 10) t.step();
  ASSERT_FLOAT_EQ(bus.engine->volume, 0.7f);
  t.step();
  EXPECT_FLOAT_EQ(bus.engine->volume, 1.0f);
  EXPECT_EQ(car.currentGear, 2);
}

TEST_F(Controller, FirstUpShiftAbove30Mph) {
  t.step();
  bus.setSpeed(29.99f);
  t.step(60);
  EXPECT_EQ(car.currentGear, 0);
  bus.setSpeed(30.1f);
  t.step(60);
  EXPECT_EQ(car.currentGear, 1);
  // The same 30 mph boundary works both ways: slightly below it, ten frames are enough to drop
  // back.
  bus.setSpeed(29.9f);
  t.step(10);
  EXPECT_EQ(car.currentGear, 0);
}

TEST_F(Controller, EngineOffIsUndoneByAGearChange) {
  t.step();
  bus.audio->engineoff();
  // 31 mph is just past gear 0's band, so exactly one shift follows, and it ends with the volume
  // at 1.
  bus.setSpeed(31);
  t.step(60);
  EXPECT_EQ(car.currentGear, 1);
  EXPECT_FLOAT_EQ(bus.engine->volume, 1.0f);
}

TEST_F(Controller, ReversingDropsToFirstGear) {
  t.step();
  car.currentGear = 4;
  bus.setSpeed(-3);
  // Two frames take the bus from gear 4 straight to 0, where the up-shifts above move one gear at
  // a time.
  t.step(2);
  EXPECT_TRUE(car.reversing);
  EXPECT_EQ(car.currentGear, 0);
}

TEST_F(Controller, WheelModelsAndCabinWheelFollowThePhysics) {
  GameObject& cabinWheel = t.object("CabinWheel", bus.root);
  car.steeringWheel = cabinWheel.transform();
  bus.wheels[3]->setWorldPose({1, 2, 3}, Quat::Euler(0, 0, 30));
  drive(0, 0, 0.5f);
  Transform& model = *car.Wheel_Transforms[3].get();
  EXPECT_NEAR(Vec3::Distance(model.position(), {1, 2, 3}), 0, 1e-5f);
  EXPECT_NEAR(Quat::Angle(model.rotation(), Quat::Euler(0, 0, 30)), 0, 0.05f);
  // Half steer at a standstill is 0.5 × 43 = 21.5°, and the cabin wheel turns seven times as far
  // the other way, −150.5°, about an axis tilted by 65°.
  Quat expected = Quat::Euler(65, 0, -7 * 21.5f);
  EXPECT_NEAR(Quat::Angle(cabinWheel.transform().rotation(), expected), 0, 0.05f);
}

TEST(ControllerConfig, IncompleteBusesRunWithoutHarm) {
  test::TestScene t;
  // Two wheels leave no rear pair to drive, so the motor torque below stays 0.
  TestBus bus(t, 2);
  bus.car->gearsPower = {};
  bus.car->numberOfGears = 0;
  // Fewer models than wheels: a loop over the wheels must not index past the models.
  bus.car->Wheel_Transforms.resize(1);
  bus.car->lightMaterial = nullptr;
  bus.car->brakeLights = {nullptr};
  bus.setSpeed(40);
  bus.car->Move(1, 1, false);
  t.step(30);
  EXPECT_FLOAT_EQ(bus.wheels[0]->motorTorque, 0);
  // Full steer at 40 mph gives 430 / 40 = 10.75°, the same lock a complete bus has.
  EXPECT_NEAR(bus.wheels[0]->steerAngle, 43 / 4.0f, 1e-3f);  // the front wheels it has still steer
  EXPECT_FALSE(std::isnan(bus.car->Revs));
}

}  // namespace
}  // namespace bus
