/*
 * Covers choosing, buying and driving off with a bus, and the purse that pays for it. Each test
 * loads a scene with three priced buses, usually seeds the store, and runs a frame so that
 * VehicleSelect and T_Money start from the stored keys. Button methods are then called directly,
 * and their effect is read back from the store, the UI objects and the buses found by tag. The two
 * components meet in BuyCar, which checks the price against the balance, lowers it and records
 * ownership.
 */
#include <gtest/gtest.h>

#include <climits>

#include "garage/GarageTestSupport.h"
#include "garage/T_Money.h"
#include "garage/VehicleSelect.h"
#include "platform/Input.h"
#include "platform/ReflectJson.h"
#include "platform/audio/AudioSource.h"
#include "state/StoredKeys.h"

namespace bus {
namespace {

using test::activeAt;
using test::link;
using test::textAt;

/// Three buses priced 0, 1000 and 5000, the purse on "rp", the lock, buy, shop and menu panels.
Json garageDoc(bool withMainUtility = false, std::string levelName = "Shop") {
  // The templates carry the "Player" tag, which is how the tests later find the bus on show. The
  // "Values" list below runs parallel to "vehicles", so bus 1 costs 1000 and bus 2 costs 5000.
  Json templates = Json::array();
  for (int v = 0; v < 3; ++v) templates.push_back({{"name", "Bus" + std::to_string(v)}, {"tag", "Player"}});
  Json objects = {{{"name", "Point"}, {"position", {1, 0, 2}}},
                  {{"name", "Garage"},
                   {"components",
                    {{{"VehicleSelect",
                       {{"vehicles", {link("Bus0"), link("Bus1"), link("Bus2")}},
                        {"point", link("Point")},
                        {"Values", {0, 1000, 5000}},
                        {"Lock", link("UI/Lock")},
                        {"Shop", link("UI/Shop")},
                        {"Buy", link("UI/Buy")},
                        {"vehiclePriceText", link("UI/Price")},
                        {"Loading", link("UI/Loading")},
                        {"levelName", levelName},
                        {"mainMenu", link("UI/Main")},
                        {"customizeMenu", link("UI/Custom")},
                        {"selectButtons", link("UI/Select")}}}}}}},
                  {{"name", "Money"},
                   {"components",
                    {{{"AudioSource", Json::object()}},
                     {{"T_Money",
                       {{"totalMoneyKey", "rp"},
                        {"totalMoneyText", link("UI/Money")},
                        {"buyClip", "Buy"},
                        {"errorClip", "Error"}}}}}}},
                  {{"name", "UI"},
                   {"children",
                    {{{"name", "Lock"}},
                     {{"name", "Buy"}},
                     {{"name", "Shop"}, {"active", false}},
                     {{"name", "Price"}, {"components", {{{"Text", Json::object()}}}}},
                     {{"name", "Money"}, {"components", {{{"Text", Json::object()}}}}},
                     {{"name", "Loading"}, {"active", false}},
                     {{"name", "Main"}},
                     {{"name", "Custom"}, {"active", false}},
                     {{"name", "Select"}},
                     {{"name", "Target"}}}}}};
  // This adds a root object named "Main", separate from the panel at "UI/Main".
  if (withMainUtility)
    objects.push_back({{"name", "Main"}, {"components", {{{"MainUtility", Json::object()}}}}});
  return {{"assets", {{"clips", {{"Buy", {{"length", 0.5}}}, {"Error", {{"length", 0.5}}}}}}},
          {"templates", templates},
          {"objects", objects}};
}

// The constructor loads the scene but runs no frame. A test must put its starting keys in the
// store first and then call step, or the components begin from an empty store.
struct Garage {
  test::TestScene t;
  explicit Garage(bool withMainUtility = false, std::string levelName = "Shop") {
    t.load(garageDoc(withMainUtility, std::move(levelName)));
  }
  VehicleSelect& list() { return *t.scene().findObjectOfType<VehicleSelect>(); }
  T_Money& money() { return *t.scene().findObjectOfType<T_Money>(); }
  // Returns the spawned buses in the scene; the pointers are only good until the next change of
  // bus, so call it afresh each time.
  std::vector<GameObject*> shown() { return t.scene().findAllWithTag("Player"); }
  // Gives the name only when exactly one bus is present. Otherwise it returns text such as "<2
  // buses>", so a failed comparison reports how many there were.
  std::string shownName() {
    auto s = shown();
    return s.size() == 1 ? s[0]->name() : "<" + std::to_string(s.size()) + " buses>";
  }
};

TEST(VehicleSelect, FreshStoreShowsTheOwnedFirstBus) {
  // Alone, the garage writes only its two keys; with the first-run initialiser the purse is filled too.
  for (bool withMainUtility : {false, true}) {
    SCOPED_TRACE(withMainUtility ? "with MainUtility" : "garage alone");
    Garage g(withMainUtility);
    g.t.step();
    EXPECT_EQ(g.t.store().getInt("Car0"), 3);
    EXPECT_EQ(g.t.store().getInt("FirstRun"), 3);
    // "LevelNum" comes from the first-run initialiser, so its presence tells whether that
    // component ran.
    EXPECT_EQ(g.t.store().hasKey("LevelNum"), withMainUtility);
    EXPECT_EQ(g.shownName(), "Bus0(Clone)");
    // The clone stands at the position of the "Point" object linked in the document.
    EXPECT_EQ(g.shown()[0]->transform().position(), (Vec3{1, 0, 2}));
    EXPECT_FALSE(activeAt(g.t, "UI/Lock"));
    EXPECT_FALSE(activeAt(g.t, "UI/Buy"));
    EXPECT_EQ(textAt(g.t, "UI/Price"), "Rp. 0");
    EXPECT_EQ(textAt(g.t, "UI/Money"), withMainUtility ? "Rp. 1,400" : "Rp. 0");
  }
}

// The valid indices are 0 to 2. Next from 2 stays at 2 and previous from 0 stays at 0, yet the bus
// is still replaced by a new clone in both cases.
TEST(VehicleSelect, StepsStayInTheListAndRebuildTheBusAtTheEnds) {
  struct Case {
    int start;
    bool next;
    int expected;
  } cases[] = {{0, true, 1}, {2, true, 2}, {1, false, 0}, {0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + (c.next ? " next" : " prev"));
    Garage g;
    g.t.store().setInt("CarID", c.start);
    g.t.step();
    // Keeps the id rather than the pointer, because the old bus may be gone by the time of the
    // comparison.
    int before = g.shown().at(0)->instanceId();
    // With the key removed, finding it again afterwards proves that the index was written even
    // when it did not change.
    g.t.store().deleteKey("CarID");
    if (c.next)
      g.list().NextCar();
    else
      g.list().PrevCar();
    g.t.step();
    EXPECT_EQ(g.list().ID, c.expected);
    EXPECT_EQ(g.t.store().getInt("CarID"), c.expected);
    EXPECT_TRUE(g.t.store().hasKey("CarID"));
    ASSERT_EQ(g.shownName(), "Bus" + std::to_string(c.expected) + "(Clone)");
    EXPECT_NE(g.shown()[0]->instanceId(), before);
  }
}

TEST(VehicleSelect, UnownedBusShowsItsLockAndPrice) {
  Garage g;
  g.t.step();
  // The panels and price follow within the call itself, with no frame in between.
  g.list().NextCar();
  EXPECT_TRUE(activeAt(g.t, "UI/Lock"));
  EXPECT_TRUE(activeAt(g.t, "UI/Buy"));
  EXPECT_EQ(textAt(g.t, "UI/Price"), "Rp. 1000");
  // Two presses in one frame still leave one bus on show.
  g.list().NextCar();
  EXPECT_EQ(g.shown().size(), 1u);
}

// An index of 7 is pulled back to the last valid one, 2, instead of reading past the end of the
// list.
TEST(VehicleSelect, StoredIndexOutsideTheListIsHeldInside) {
  Garage g;
  g.t.store().setInt("CarID", 7);
  g.t.step();
  EXPECT_EQ(g.list().ID, 2);
  EXPECT_EQ(g.shownName(), "Bus2(Clone)");
}

// Bus 1 costs 1000, and a balance equal to the price is enough, unlike upgrades, which need more
// than the price. So 1000 leaves 0, 5000 leaves 4000, and 999 is refused.
TEST(VehicleSelect, BuyingNeedsABalanceOfAtLeastThePrice) {
  struct Case {
    int balance;
    bool bought;
    const char* text;
  } cases[] = {{1000, true, "Rp. 0"}, {999, false, "Rp. 999"}, {5000, true, "Rp. 4,000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance);
    Garage g;
    g.t.store().setInt("rp", c.balance);
    g.t.step();
    g.list().NextCar();
    g.list().BuyCar();
    EXPECT_EQ(g.t.store().getInt("Car1"), c.bought ? 3 : 0);
    // getInt gives 0 for a missing key as well, so this separately checks that a refused purchase
    // writes no ownership key at all.
    EXPECT_EQ(g.t.store().hasKey("Car1"), c.bought);
    EXPECT_EQ(g.t.store().getInt("rp"), c.bought ? c.balance - 1000 : c.balance);
    EXPECT_EQ(textAt(g.t, "UI/Money"), c.text);
    // A refusal opens the shop and leaves the lock and buy button up; a purchase does the reverse.
    EXPECT_EQ(activeAt(g.t, "UI/Shop"), !c.bought);
    EXPECT_EQ(activeAt(g.t, "UI/Lock"), !c.bought);
    EXPECT_EQ(activeAt(g.t, "UI/Buy"), !c.bought);
  }
}

TEST(VehicleSelect, OnlyAnOwnedBusDrivesOffOrOpensTheCustomisation) {
  Garage g(false, "Shop");
  g.t.step();
  g.list().NextCar();  // bus 1, not owned
  g.list().SelectCar();
  g.list().OpenCustomizeMenu();
  g.list().GoToCustomize(test::objectAt(g.t, "UI/Target"));
  // The same three frames are enough for the scene change in the second half, so a load wrongly
  // started here would show up.
  g.t.step(3);
  EXPECT_EQ(g.t.runtime().activeSceneName(), "Test");
  EXPECT_FALSE(activeAt(g.t, "UI/Loading"));
  EXPECT_FALSE(activeAt(g.t, "UI/Custom"));
  EXPECT_TRUE(activeAt(g.t, "UI/Target"));

  // Back to bus 0, which the garage marked as owned on its first frame, so the same calls now go
  // through.
  g.list().PrevCar();
  g.list().OpenCustomizeMenu();
  EXPECT_FALSE(activeAt(g.t, "UI/Main"));
  EXPECT_TRUE(activeAt(g.t, "UI/Custom"));
  EXPECT_FALSE(activeAt(g.t, "UI/Select"));
  g.list().GoToCustomize(test::objectAt(g.t, "UI/Target"));
  EXPECT_FALSE(activeAt(g.t, "UI/Target"));
  g.list().SelectCar();
  EXPECT_TRUE(activeAt(g.t, "UI/Loading"));
  g.t.step(3);
  EXPECT_EQ(g.t.runtime().activeSceneName(), "Shop");
  EXPECT_EQ(g.t.store().getInt("CarID"), 0);
}

// Digits are grouped in threes from the right. The row for -200 makes sure the minus sign is not
// counted as a digit, which would give "-,200", and 1000000 that zero groups keep all their
// digits.
TEST(TMoney, BalanceText) {
  struct Case {
    int amount;
    const char* text;
  } cases[] = {{0, "0"},
               {50, "50"},
               {51, "51"},
               {-200, "-200"},
               {999, "999"},
               {1000, "1,000"},
               {1400, "1,400"},
               {1234567, "1,234,567"},
               {1000000, "1,000,000"},
               {INT_MAX, "2,147,483,647"}};
  for (const Case& c : cases) EXPECT_EQ(moneyAmountText(c.amount), c.text) << c.amount;
}

// Despite its name SetMoney adds to the balance: 1000 and 500 give 1500. ChangeMoney takes a
// signed amount, so -1500 brings it back to 0.
TEST(TMoney, SetMoneyAddsShowsAndStoresAtOnce) {
  Garage g;
  g.t.store().setInt("rp", 1000);
  g.t.step();
  g.money().SetMoney(500);
  EXPECT_EQ(g.money().GetMoney(), 1500);
  EXPECT_EQ(g.t.store().getInt("rp"), 1500);
  EXPECT_EQ(textAt(g.t, "UI/Money"), "Rp. 1,500");
  g.money().ChangeMoney(-1500);
  EXPECT_EQ(textAt(g.t, "UI/Money"), "Rp. 0");
  g.money().SetMoney(INT_MAX);
  // Adding 1 to a full balance must hold at INT_MAX, since signed overflow is undefined in C++.
  g.money().SetMoney(1);
  EXPECT_EQ(g.money().GetMoney(), INT_MAX);
}

TEST(TMoney, DebugKeyERaisesOnlyTheStoredBalance) {
  Garage g;
  g.t.store().setInt("rp", 1400);
  g.t.step();
  // The key adds 1000000 to the stored value, while the component keeps its own balance of 1400
  // and the label keeps showing that.
  g.t.tap(Key::E);
  EXPECT_EQ(g.t.store().getInt("rp"), 1001400);
  EXPECT_EQ(g.money().GetMoney(), 1400);
  EXPECT_EQ(textAt(g.t, "UI/Money"), "Rp. 1,400");
  // This key empties the whole store, not just the purse.
  g.t.tap(Key::H);
  EXPECT_TRUE(g.t.store().entries().empty());
}

TEST(TMoney, PlayAudioPicksTheClip) {
  Garage g;
  g.t.step();
  AudioSource& source = *test::objectAt(g.t, "Money")->getComponent<AudioSource>();
  g.money().PlayAudio(0);
  // Stops the test here if nothing was played, because the next line dereferences the result.
  ASSERT_TRUE(source.lastOneShot());
  EXPECT_EQ(source.lastOneShot()->name, "Buy");
  // Index 0 picks the buy clip; 7 stands for an index with no clip of its own and falls to the
  // error clip.
  g.money().PlayAudio(7);
  EXPECT_EQ(source.lastOneShot()->name, "Error");
}

}  // namespace
}  // namespace bus
