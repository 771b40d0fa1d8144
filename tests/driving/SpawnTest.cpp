/*
 * Loads a small scene from JSON and checks which bus the loader spawns and which upgrade values
 * that bus ends up with. The stored car id picks the template, and the levels stored for that id
 * pick entries from the template's upgrade tables. Store values have to be set before the scene
 * loads. The bus is there right after loading, while its upgraded values are checked after one
 * more step.
 */
#include <gtest/gtest.h>

#include "driving/UpgradeLoader.h"
#include "driving/VehicleController2017.h"
#include "driving/VehicleLoader.h"
#include "platform/ReflectJson.h"
#include "state/StoredKeys.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// Two bus templates with upgrade tables, and a spawn point.
Json spawnScene(bool withPlacedBus = false) {
  // The controller's own 1000, 50 and 900 appear in none of the upgrade tables, so a test can tell
  // an applied level from an untouched value.
  Json bus = {
      {"name", "BusA"},
      {"tag", "Player"},
      {"components",
       {{{"VehicleController2017", {{"enginePower", 1000}, {"maxSpeed", 50}, {"brakePower", 900}}}},
        {{"UpgradeLoader",
          {{"enginePower", {1400, 1600, 1800}}, {"maxSpeed", {74, 80}}, {"brakeUpgrade", {1400, 1500}}}}}}}};
  Json busB = bus;
  busB["name"] = "BusB";
  Json doc = {{"templates", {bus, busB}},
              {"objects",
               {{{"name", "Map"}, {"active", false}},
                {{"name", "Spawn"},
                 {"position", {3, 0, 4}},
                 {"rotation", {0, 90, 0}},
                 {"components",
                  {{{"VehicleLoader",
                     {{"map", {{"ref", "Map"}}}, {"Vehicle", {{{"ref", "BusA"}}, {{"ref", "BusB"}}}}}}}}}}}}};
  if (withPlacedBus) doc["objects"].push_back({{"name", "Placed"}, {"tag", "Player"}});
  return doc;
}

// Null both when nothing is tagged Player and when the tagged object has no controller, as with
// the placed bus.
VehicleController2017* spawned(test::TestScene& t) {
  GameObject* o = t.scene().findWithTag("Player");
  return o ? o->getComponent<VehicleController2017>() : nullptr;
}

TEST(VehicleLoader, FreshStoreSpawnsTheFirstBusWithLevelZeroValues) {
  test::TestScene t;
  t.load(spawnScene(), "Day_Scene");
  GameObject* bus = t.scene().findWithTag("Player");
  ASSERT_TRUE(bus);
  EXPECT_EQ(bus->name(), "BusA(Clone)");
  EXPECT_NEAR(Vec3::Distance(bus->transform().position(), {3, 0, 4}), 0, 1e-5f);
  t.step();
  EXPECT_TRUE(t.scene().find("Map"));
  VehicleController2017* car = spawned(t);
  ASSERT_TRUE(car);
  // Levels 0/0/0 give the first entries, not the controller's own values.
  EXPECT_FLOAT_EQ(car->enginePower, 1400);
  EXPECT_FLOAT_EQ(car->maxSpeed, 74);
  EXPECT_FLOAT_EQ(car->brakePower, 1400);
}

// The id is a zero-based index into the two-entry Vehicle list: 1 gives BusB, while 2 and -1 fall
// outside it. The map is expected even when no bus appears.
TEST(VehicleLoader, CarIdPicksTheTemplateAndAnUnknownOneSpawnsNothing) {
  struct Case {
    int carId;
    const char* spawned;
  } cases[] = {{1, "BusB(Clone)"}, {2, nullptr}, {-1, nullptr}};
  for (auto [carId, name] : cases) {
    test::TestScene t;
    t.store().setInt(keys::CarID, carId);
    t.load(spawnScene(), "Day_Scene");
    t.step();
    GameObject* bus = t.scene().findWithTag("Player");
    // A missing bus and a null expected name both become empty text, so one comparison serves all
    // cases.
    EXPECT_EQ(bus ? bus->name() : "", name ? name : "") << carId;
    EXPECT_TRUE(t.scene().find("Map")) << carId;
  }
}

TEST(VehicleLoader, APlacedBusWins) {
  test::TestScene t;
  t.load(spawnScene(true), "Day_Scene");
  EXPECT_EQ(t.scene().findAllWithTag("Player").size(), 1u);
  EXPECT_EQ(t.scene().findWithTag("Player")->name(), "Placed");
}

// A level is a zero-based index into its table, and the first one out of range stops the rest.
// With 1, 5, 1 the engine gets 1600, the two-entry speed table has no entry 5, and the brake keeps
// 900 although its own level is valid.
TEST(UpgradeLoader, StoredLevelsApplyInOrderUntilOneIsUnknown) {
  struct Case {
    int engine, speed, brake;
    float enginePower, maxSpeed, brakePower;
  } cases[] = {
      {2, 1, 1, 1800, 80, 1500},
      {1, 5, 1, 1600, 50, 900},  // unknown speed level: speed and brake stay as configured
      {3, 0, 0, 1000, 50, 900},
      {0, 0, -1, 1400, 74, 900},
  };
  for (const Case& c : cases) {
    test::TestScene t;
    t.store().setInt(keys::CarID, 1);
    // Levels are kept per car, so the keys carry the same id 1 that selects BusB.
    t.store().setInt(keys::compose(keys::Engine, 1), c.engine);
    t.store().setInt(keys::compose(keys::Speed, 1), c.speed);
    t.store().setInt(keys::compose(keys::Brake, 1), c.brake);
    t.load(spawnScene(), "Day_Scene");
    t.step();
    VehicleController2017* car = spawned(t);
    ASSERT_TRUE(car);
    EXPECT_FLOAT_EQ(car->enginePower, c.enginePower) << c.engine << c.speed << c.brake;
    EXPECT_FLOAT_EQ(car->maxSpeed, c.maxSpeed) << c.engine << c.speed << c.brake;
    EXPECT_FLOAT_EQ(car->brakePower, c.brakePower) << c.engine << c.speed << c.brake;
  }
}

TEST(UpgradeLoader, GarageAndMenuScenesKeepTheTemplateValues) {
  for (const char* name : {"Garage", "StartMenu", "MyGarage"}) {
    test::TestScene t;
    // Level 2 would give 1800 in a driving scene, so 1000 shows that no level was applied.
    t.store().setInt(keys::compose(keys::Engine, 0), 2);
    t.load(spawnScene(), name);
    t.step();
    VehicleController2017* car = spawned(t);
    ASSERT_TRUE(car) << name;
    EXPECT_FLOAT_EQ(car->enginePower, 1000) << name;
  }
}

}  // namespace
}  // namespace bus
