/*
 * Exercises the buying of engine, speed and brake upgrades in a small scene built in memory. The
 * fixture seeds the key-value store with a balance, a selected bus and its ownership, loads the
 * document and runs one frame, so the components start from those values. The tests then call the
 * button methods of UpgradeSystem directly and compare the store, the purse, the labels and the
 * panels. A level written to the store after that first frame has to be followed by LoadUpgrade
 * before a purchase builds on it.
 */
#include <gtest/gtest.h>

#include "garage/GarageTestSupport.h"
#include "garage/T_Money.h"
#include "garage/UpgradeSystem.h"
#include "garage/VehicleSelect.h"
#include "platform/ReflectJson.h"
#include "platform/audio/AudioSource.h"

namespace bus {
namespace {

using test::activeAt;
using test::link;
using test::textAt;

// One Garage object carries the vehicle list, purse, sound and upgrade component together, so
// links to "Garage" serve both as the spawn point and as the sound source. The list names the same
// template three times, which makes indices 0 to 2 valid without separate buses.
Json upgradeDoc(int maxLevel) {
  Json prices = Json::array();
  // Entry i is the cost of going from level i to i + 1: entry 0 is 100 and entry 9 is 1000.
  for (int i = 0; i < 10; ++i) prices.push_back(100 * (i + 1));
  Json texts = Json::array();
  for (const char* n : {"EngineLevel", "SpeedLevel", "BrakeLevel", "EnginePrice", "SpeedPrice", "BrakePrice"})
    texts.push_back({{"name", n}, {"components", {{{"Text", Json::object()}}}}});
  // Shop and Menu begin hidden while Controls and Target begin visible, so a switched panel can be
  // told from an untouched one.
  texts.push_back({{"name", "Shop"}, {"active", false}});
  texts.push_back({{"name", "Menu"}, {"active", false}});
  texts.push_back({{"name", "Controls"}});
  texts.push_back({{"name", "Target"}});
  return {{"assets", {{"clips", {{"Box", {{"length", 1}}}}}}},
          {"templates", {{{"name", "Bus"}, {"tag", "Player"}}}},
          {"objects",
           {{{"name", "Garage"},
             {"components",
              {{{"VehicleSelect",
                 {{"vehicles", {link("Bus"), link("Bus"), link("Bus")}}, {"point", link("Garage")}}}},
               {{"T_Money", {{"totalMoneyKey", "rp"}}}},
               {{"AudioSource", {{"clip", "Box"}}}},
               {{"UpgradeSystem",
                 {{"maxUpgradeLevel", maxLevel},
                  {"EngineTXT", link("UI/EngineLevel")},
                  {"SpeedTXT", link("UI/SpeedLevel")},
                  {"BrakeTXT", link("UI/BrakeLevel")},
                  {"enginePrice", prices},
                  {"speedPrice", prices},
                  {"brakePrice", prices},
                  {"enginePriceText", link("UI/EnginePrice")},
                  {"speedPriceText", link("UI/SpeedPrice")},
                  {"brakePriceText", link("UI/BrakePrice")},
                  {"boxSound", link("Garage")},
                  {"Shop", link("UI/Shop")},
                  {"upgradeMenu", link("UI/Menu")},
                  {"controlls", link("UI/Controls")}}}}}}},
            {{"name", "UI"}, {"children", texts}}}}};
}

struct Upgrades {
  test::TestScene t;
  // The keys must be stored before the load and the first step, because the components take their
  // starting state from them.
  Upgrades(int balance, int vehicle = 0, int maxLevel = 10) {
    t.store().setInt("rp", balance);
    t.store().setInt("CarID", vehicle);
    // The value 3 under "Car" plus the index marks that bus as owned.
    t.store().setInt("Car" + std::to_string(vehicle), 3);
    t.load(upgradeDoc(maxLevel));
    t.step();
  }
  UpgradeSystem& up() { return *t.scene().findObjectOfType<UpgradeSystem>(); }
  T_Money& money() { return *t.scene().findObjectOfType<T_Money>(); }
  AudioSource& box() { return *t.scene().find("Garage")->getComponent<AudioSource>(); }
};

TEST(UpgradeSystem, FreshBusShowsLevelZeroAndTheFirstPrice) {
  Upgrades u(0);
  for (const char* n : {"Engine", "Speed", "Brake"}) {
    EXPECT_EQ(textAt(u.t, std::string("UI/") + n + "Level"), "0 /10");
    EXPECT_EQ(textAt(u.t, std::string("UI/") + n + "Price"), "100 $");
  }
}

// Bus 2 starts each case at level 9 and pays entry 9 of the table: 5000 - 1000 leaves 4000, and
// the level reaches the cap of 10.
TEST(UpgradeSystem, EachUpgradeBuysOneLevelUpToTheCap) {
  struct Case {
    void (UpgradeSystem::*buy)();
    const char* name;
  } cases[] = {{&UpgradeSystem::EngineUpgrade, "Engine"},
               {&UpgradeSystem::SpeedUpgrade, "Speed"},
               {&UpgradeSystem::BrakeUpgrade, "Brake"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Upgrades u(5000, 2);
    // Level keys are the upgrade name followed by the bus index, so the first case uses "Engine2".
    u.t.store().setInt(std::string(c.name) + "2", 9);
    u.up().LoadUpgrade();
    (u.up().*c.buy)();
    EXPECT_EQ(u.t.store().getInt(std::string(c.name) + "2"), 10);
    EXPECT_FALSE(u.t.store().hasKey(std::string(c.name) + "3"));
    EXPECT_EQ(u.money().GetMoney(), 4000);
    EXPECT_EQ(u.t.store().getInt("rp"), 4000);
    EXPECT_EQ(textAt(u.t, std::string("UI/") + c.name + "Level"), "10 /10");
    EXPECT_EQ(textAt(u.t, std::string("UI/") + c.name + "Price"), "Completed");
    EXPECT_TRUE(u.box().isPlaying());
    // At the cap the button does nothing.
    (u.up().*c.buy)();
    EXPECT_EQ(u.money().GetMoney(), 4000);
    EXPECT_FALSE(activeAt(u.t, "UI/Shop"));
  }
}

// The price at level 0 is 100 and the balance must exceed it: 101 buys and leaves 1, while exactly
// 100 is refused and opens the shop. The last row shows that a large "Coins" value neither helps
// nor gets spent.
TEST(UpgradeSystem, PaysFromThePurseAndNeedsMoreThanThePrice) {
  struct Case {
    int purse;
    int coins;
    bool bought;
  } cases[] = {{101, 0, true}, {100, 0, false}, {99, 1000000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.purse);
    Upgrades u(c.purse);
    u.t.store().setInt("Coins", c.coins);
    u.up().EngineUpgrade();
    EXPECT_EQ(u.t.store().getInt("Engine0"), c.bought ? 1 : 0);
    EXPECT_EQ(u.money().GetMoney(), c.bought ? c.purse - 100 : c.purse);
    EXPECT_EQ(activeAt(u.t, "UI/Shop"), !c.bought);
    EXPECT_EQ(textAt(u.t, "UI/EngineLevel"), c.bought ? "1 /10" : "0 /10");
    EXPECT_EQ(u.t.store().getInt("Coins"), c.coins);
  }
}

TEST(UpgradeSystem, LowerCapStopsPurchasesButNotThePriceText) {
  Upgrades u(100000, 0, 5);
  u.t.store().setInt("Speed0", 3);
  u.up().LoadUpgrade();
  EXPECT_EQ(textAt(u.t, "UI/SpeedLevel"), "3 /5");
  u.up().SpeedUpgrade();
  EXPECT_EQ(textAt(u.t, "UI/SpeedLevel"), "4 /10");
  // The first of these two calls reaches the cap of 5 and the second is refused. The price label
  // then shows entry 5 of the table, 600.
  u.up().SpeedUpgrade();
  u.up().SpeedUpgrade();
  EXPECT_EQ(u.t.store().getInt("Speed0"), 5);
  EXPECT_EQ(textAt(u.t, "UI/SpeedPrice"), "600 $");
}

TEST(UpgradeSystem, MenuOpensOnlyForAnOwnedBus) {
  Upgrades u(0, 1);
  u.up().OpenUpgrade();
  EXPECT_TRUE(activeAt(u.t, "UI/Menu"));
  EXPECT_FALSE(activeAt(u.t, "UI/Controls"));
  u.up().ToggleUpgradeMenu(test::objectAt(u.t, "UI/Target"));
  EXPECT_FALSE(activeAt(u.t, "UI/Target"));
  // A second call closes the menu again, so the same method serves for opening and closing.
  u.up().OpenUpgrade();
  EXPECT_FALSE(activeAt(u.t, "UI/Menu"));

  // Ownership is looked up at the time of the call, so clearing the key takes effect without a
  // step or a reload. Target is already hidden here, and a toggle that went through would show it
  // again.
  u.t.store().setInt("Car1", 0);
  u.up().OpenUpgrade();
  u.up().ToggleUpgradeMenu(test::objectAt(u.t, "UI/Target"));
  EXPECT_FALSE(activeAt(u.t, "UI/Menu"));
  EXPECT_TRUE(activeAt(u.t, "UI/Controls"));
  EXPECT_FALSE(activeAt(u.t, "UI/Target"));
}

}  // namespace
}  // namespace bus
