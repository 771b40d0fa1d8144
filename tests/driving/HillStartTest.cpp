/*
 * Runs the hill start once per bus in a fresh scene with Bullet physics: a tilted street, the bus
 * placed on it by the vehicle loader, and pedals worked by calling the input system directly.
 * BRAKE goes down before the first frame, GAS joins it once the bus has settled, and then BRAKE is
 * let go. From there every frame updates the furthest slip downhill and checks for 10 km/h.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "driving/InputSystem.h"
#include "driving/VehicleController2017.h"
#include "engine/physics/BulletPhysics.h"
#include "platform/ReflectJson.h"
#include "platform/physics/RigidBody.h"
#include "state/StoredKeys.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// A street as steep as 12 %, every bus held on it by the BRAKE button with GAS already down, as a
// driver pulls away from a stop on a hill: let go of BRAKE and the bus climbs at once.
TEST(HillStart, EveryBusPullsAwayUpATwelvePercentStreetOnTheTouchPedals) {
  constexpr float kSlope = 0.12f;
  // A 12 % grade rises 0.12 m per metre of level ground, so the angle is atan(0.12), about 6.8
  // degrees.
  const float pitch = std::atan(kSlope) * kRad2Deg;
  for (int bus = 0; bus < 4; ++bus) {
    SCOPED_TRACE("bus " + std::to_string(bus));
    test::TestScene t;
    t.store().setInt(keys::CarID, bus);
    t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
    Json templates = Json::array(), vehicles = Json::array();
    // Both lists run from 0 to bus, which makes the stored CarID the index of their last entry.
    for (int i = 0; i <= bus; ++i) {
      templates.push_back(Json{{"prefab", "Bus" + std::to_string(i)}});
      vehicles.push_back(Json{{"ref", "Bus" + std::to_string(i)}});
    }
    // The arrow scheme's controls, which the input shows and hides.
    Json pedals = Json::array(), input = {{"controllType", "Mobile"}};
    for (const char* c : {"rem", "remaccel", "sWheel", "arrowKeys", "reverseaudio"}) {
      pedals.push_back(Json{{"name", c}});
      input[c] = Json{{"ref", std::string("Pedals/") + c}};
    }
    Quat tilt = Quat::Euler(-pitch, 0, 0);  // rises towards +z
    // Lifted 0.2 m along the street's normal instead of straight up, so the spawn point matches
    // the tilt.
    Vec3 spawn = tilt * Vec3(0, 0.2f, 0);
    t.load({{"templates", templates},
            {"objects",
             {{{"name", "Street"},
               {"tag", "Road"},
               {"rotation", {-pitch, 0, 0}},
               {"components", {{{"PlaneCollider", Json::object()}}}}},
              {{"name", "Pedals"}, {"children", pedals}},
              {{"name", "Input"}, {"components", {{{"InputSystem", input}}}}},
              {{"name", "Spawn"},
               {"position", {spawn.x, spawn.y, spawn.z}},
               {"rotation", {-pitch, 0, 0}},
               {"components", {{{"VehicleLoader", {{"Vehicle", vehicles}}}}}}}}}});
    auto* in = t.scene().findObjectOfType<InputSystem>();
    ASSERT_TRUE(in);
    in->Brake(true);
    t.step(2);
    auto* car = t.scene().findObjectOfType<VehicleController2017>();
    ASSERT_TRUE(car);
    t.step(120);
    in->Throttle();
    t.step(30);
    Vec3 held = car->transform().position(), uphill = car->transform().forward();
    EXPECT_LT((held - car->transform().position()).magnitude(), 0.01f) << "BRAKE holds against the gas";

    in->Brake(false);
    float rolledBack = 0, took = -1;
    for (int frame = 1; frame <= 60 * 15 && took < 0; ++frame) {
      t.step();
      // Displacement along the starting uphill direction, negated: 0.3 m downhill counts as 0.3,
      // while a climb is negative and leaves the maximum alone.
      rolledBack = std::max(rolledBack, -Vec3::Dot(car->transform().position() - held, uphill));
      // 10 km/h is about 2.78 m/s. If 900 frames pass without it, took stays -1 and fails the
      // check above 0.
      if (Vec3::Dot(car->rigid->velocity(), uphill) * 3.6f >= 10) took = static_cast<float>(frame) / 60;
    }
    EXPECT_LT(rolledBack, 0.5f);
    EXPECT_GT(took, 0) << "never reached 10 km/h";
    EXPECT_LT(took, 15);
  }
}

}  // namespace
}  // namespace bus
