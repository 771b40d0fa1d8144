/*
 * Exercises the accessory shop and the item holders of a bus in one scene, whose JSON is generated
 * from kAccessoryKinds. A test puts ownership, fitted items and a balance into the key-value
 * store, steps the scene to run its start code, then picks an item through a selection list, which
 * either fits it or opens the shop window for BuyItem. Results are read back from the store, the
 * purse, the sounds and the active flags of objects. The store is the shared state: item keys
 * begin with the bus number, an owned item holds the value 3, and whatever the start code must see
 * has to be stored before the first step.
 */
#include <gtest/gtest.h>

#include "garage/AccessoryHolder.h"
#include "garage/AccessorySelection.h"
#include "garage/GarageTestSupport.h"
#include "garage/ItemType.h"
#include "garage/T_Money.h"
#include "garage/T_Shop.h"
#include "platform/ReflectJson.h"
#include "platform/audio/AudioSource.h"
#include "platform/widgets/Text.h"

namespace bus {
namespace {

using test::activeAt;
using test::callOp;
using test::componentAt;
using test::link;
using test::textAt;

constexpr int kBus = 2;

// Several tests pick items 3 and 4 of every kind, so a kind needs at least five items for their
// indices to exist.
int itemCount(const AccessoryKind& k) { return k.grouped() ? k.groups : 5; }
// Prices differ by kind and by item while a kind has fewer than 100 items, so a price taken from
// the wrong list or index shows up. The kind with enum value 0 charges 104 for item 4, the one
// with value 2 charges 304.
int priceOf(const AccessoryKind& k, int i) { return 100 * (static_cast<int>(k.type) + 1) + i; }
std::string folder(const AccessoryKind& k) { return std::string(k.holder); }
/// The objects of item i: two per group for group kinds.
std::vector<std::string> itemObjects(const AccessoryKind& k, int i) {
  // The folder is named after the holder class, so item 3 lies at Bus/<holder>/Item3, or at Item3L
  // and Item3R for a group kind.
  std::string base = "Bus/" + folder(k) + "/Item" + std::to_string(i);
  if (!k.grouped()) return {base};
  return {base + "L", base + "R"};
}

std::string partName(const AccessoryKind& k) { return "Part " + std::string(k.stem); }

/// A bus carrying a holder of every kind (carID 2), the shop with every kind's lists, the purse and
/// the ten selection lists, built from the table of kinds as the scene files name them.
Json accessoryDoc(bool withBus = true) {
  // One pass over the kinds fills these arrays, so index i means the same item in the prices,
  // locks, labels and holder lists.
  Json busComponents = Json::array(), busChildren = Json::array();
  Json shop = {{"shopWindow", link("UI/Window")}, {"boxSound", link("Box")}, {"partText", link("UI/Part")}};
  Json lists = Json::array(), ui = Json::array();
  for (const AccessoryKind& k : kAccessoryKinds) {
    Json holder = {{"carID", kBus}}, items = Json::array(), prices = Json::array(), locks = Json::array(),
         labels = Json::array();
    for (int i = 0; i < itemCount(k); ++i) {
      Json group = Json::array();
      for (const std::string& path : itemObjects(k, i)) {
        items.push_back({{"name", path.substr(path.rfind('/') + 1)}});
        group.push_back(link(path));
      }
      // Group kinds have a numbered field for each item, holding both halves; the others keep all
      // their items in one array field, which the first push_back creates.
      if (k.grouped())
        holder[std::string(k.items) + std::to_string(i)] = group;
      else
        holder[std::string(k.items)].push_back(group[0]);
      std::string lock = std::string(k.shopPrefix) + "Lock" + std::to_string(i);
      std::string label = std::string(k.shopPrefix) + "Price" + std::to_string(i);
      prices.push_back(priceOf(k, i));
      locks.push_back(link("UI/" + lock));
      labels.push_back(link("UI/" + label));
      ui.push_back({{"name", lock}});
      // The label needs a Text component because its wording is read; of the lock just the active
      // flag matters, so a bare object will do.
      ui.push_back({{"name", label}, {"components", {{{"Text", Json::object()}}}}});
    }
    busComponents.push_back({{std::string(k.holder), holder}});
    busChildren.push_back({{"name", folder(k)}, {"children", items}});
    std::string prefix(k.shopPrefix);
    shop[prefix + "Price"] = prices;
    shop[prefix + "Locks"] = locks;
    shop[prefix + "PriceTexts"] = labels;
    lists.push_back({{std::string(k.selection), Json::object()}});
    // Every kind but the last is named, so that the window's fallback shows too.
    if (k.type != kAccessoryKinds.back().type) shop["partNames"].push_back(partName(k));
  }
  // The window and the offer start hidden, so finding one active later means that the shop or the
  // purse opened it.
  ui.push_back({{"name", "Window"}, {"active", false}});
  ui.push_back({{"name", "Part"}, {"components", {{{"Text", Json::object()}}}}});
  ui.push_back({{"name", "Offer"}, {"active", false}});
  Json objects = Json::array();
  if (withBus) objects.push_back({{"name", "Bus"}, {"components", busComponents}, {"children", busChildren}});
  // This source has its clip from the start and is checked with isPlaying, whereas the purse's
  // source has none and is checked by its last one-shot.
  objects.push_back({{"name", "Box"}, {"components", {{{"AudioSource", {{"clip", "Box"}}}}}}});
  objects.push_back({{"name", "Money"},
                     {"components",
                      {{{"AudioSource", Json::object()}},
                       {{"T_Money",
                         {{"totalMoneyKey", "rp"},
                          {"showOfferWindow", link("UI/Offer")},
                          {"buyClip", "Buy"},
                          {"errorClip", "Error"}}}}}}});
  objects.push_back({{"name", "Shop"}, {"components", {{{"T_Shop", shop}}}}});
  objects.push_back({{"name", "Lists"}, {"components", lists}});
  objects.push_back({{"name", "UI"}, {"children", ui}});
  return {{"assets",
           {{"clips", {{"Buy", {{"length", 0.5}}}, {"Error", {{"length", 0.5}}}, {"Box", {{"length", 1}}}}}}},
          {"objects", objects}};
}

struct Shop {
  test::TestScene t;
  explicit Shop(int balance = 0, bool withBus = true) {
    // The balance is stored before the load so that it is in place when T_Money first reads its
    // key rp.
    t.store().setInt("rp", balance);
    t.load(accessoryDoc(withBus));
  }
  // These accessors search anew on each call and dereference the result unchecked, so they suit
  // scenes that do contain the object; the bus is absent when withBus is false.
  T_Shop& shop() { return *t.scene().findObjectOfType<T_Shop>(); }
  T_Money& money() { return *t.scene().findObjectOfType<T_Money>(); }
  SceneComponent& list(const AccessoryKind& k) { return *componentAt(t, "Lists", k.selection); }
  SceneComponent& holder(const AccessoryKind& k) { return *componentAt(t, "Bus", k.holder); }
  // Goes through the operation's registered name, as scene files do. A failing ASSERT_TRUE leaves
  // just this helper, not the calling test.
  void select(const AccessoryKind& k, int id) { ASSERT_TRUE(callOp(list(k), k.selectOp, {id})); }
  // Both halves of a group item must be active for it to count as shown. The objects' own flags
  // are read, so a hidden parent makes no difference.
  bool shown(const AccessoryKind& k, int i) {
    for (const std::string& p : itemObjects(k, i))
      if (!activeAt(t, p)) return false;
    return true;
  }
  // Doll 3 on bus 2 gives the key 2boneka3.
  std::string owned(const AccessoryKind& k, int i) {
    return std::to_string(kBus) + std::string(k.stem) + std::to_string(i);
  }
  std::string fitted(const AccessoryKind& k) { return std::to_string(kBus) + std::string(k.selected); }
  AudioSource& purse() { return *test::objectAt(t, "Money")->getComponent<AudioSource>(); }
  AudioSource& box() { return *test::objectAt(t, "Box")->getComponent<AudioSource>(); }
};

TEST(AccessoryShop, LabelsShowBarePricesAndLocksFollowOwnership) {
  Shop s;
  // What the first run owns for every bus below ten.
  for (const char* stem : {"Ring", "Spoiler", "Mirror"}) s.t.store().setInt("2" + std::string(stem) + "0", 3);
  // A doll other than the first is owned, so an unlocked entry cannot come merely from being item
  // 0.
  s.t.store().setInt("2boneka3", 3);
  s.t.step();
  for (const AccessoryKind& k : kAccessoryKinds) {
    SCOPED_TRACE(std::string(k.holder));
    std::string prefix(k.shopPrefix);
    // Mirrors the three stems stored above; the two lists have to change together.
    bool freeFirst = k.type == ItemType::Ring || k.type == ItemType::Spoiler || k.type == ItemType::Mirror;
    for (int i = 0; i < itemCount(k); ++i) {
      EXPECT_EQ(textAt(s.t, "UI/" + prefix + "Price" + std::to_string(i)), std::to_string(priceOf(k, i)));
      bool owned = (i == 0 && freeFirst) || (k.type == ItemType::boneka && i == 3);
      EXPECT_EQ(activeAt(s.t, "UI/" + prefix + "Lock" + std::to_string(i)), !owned) << i;
    }
  }
}

TEST(AccessoryShop, TouchingAnOwnedItemFitsItForFree) {
  Shop s(5000);
  s.t.step();
  for (const AccessoryKind& k : kAccessoryKinds) {
    SCOPED_TRACE(std::string(k.holder));
    // Ownership is stored after the first step, so the touch must look it up in the store at that
    // moment instead of relying on what was read at start.
    s.t.store().setInt(s.owned(k, 3), 3);
    // Opened by hand, because the window starts hidden and its closing by the selection could not
    // be seen otherwise.
    s.shop().ShowWindow(true);
    s.select(k, 3);
    EXPECT_EQ(s.t.store().getInt(s.fitted(k)), 3);
    EXPECT_TRUE(s.shown(k, 3));
    if (!k.grouped()) {
      EXPECT_FALSE(s.shown(k, 1));
    }
    EXPECT_FALSE(activeAt(s.t, "UI/Window"));
    // One scene serves all kinds, so a charge for any earlier kind would show here as well.
    EXPECT_EQ(s.money().GetMoney(), 5000);
  }
}

TEST(AccessoryShop, UnownedItemIsPreviewedThenBought) {
  for (const AccessoryKind& k : kAccessoryKinds) {
    SCOPED_TRACE(std::string(k.holder));
    // A new scene for each kind, since a purchase changes the balance and the keys; all of them
    // start from 10000.
    Shop s(10000);
    s.t.step();
    s.select(k, 4);
    EXPECT_TRUE(s.shown(k, 4));
    EXPECT_TRUE(activeAt(s.t, "UI/Window"));
    // The selection hands the bus, the item and the kind to the shop, and BuyItem below takes no
    // arguments but works from these fields.
    EXPECT_EQ(s.shop().carID, kBus);
    EXPECT_EQ(s.shop().itemID, 4);
    EXPECT_EQ(s.shop().itemType, k.type);
    // A preview changes what is on show without recording it as fitted; that key appears with the
    // purchase.
    EXPECT_FALSE(s.t.store().hasKey(s.fitted(k)));
    // The window names the part and its price.
    std::string name = k.type == kAccessoryKinds.back().type ? "No." : partName(k);
    // Item numbers in the text count from 1, hence 5 for index 4.
    EXPECT_EQ(test::objectAt(s.t, "UI/Part")->getComponent<Text>()->text,
              name + " 5 for Rp. " + moneyAmountText(priceOf(k, 4)));

    ASSERT_TRUE(callOp(s.shop(), "BuyItem"));
    EXPECT_EQ(s.money().GetMoney(), 10000 - priceOf(k, 4));
    // The stored balance must match the purse straight after buying, with no frame in between. At
    // a price of 104 both are 9896.
    EXPECT_EQ(s.t.store().getInt("rp"), 10000 - priceOf(k, 4));
    EXPECT_EQ(s.t.store().getInt(s.owned(k, 4)), 3);  // dolls: 2boneka4
    EXPECT_EQ(s.t.store().getInt(s.fitted(k)), 4);    // dolls: 2bonekaid
    EXPECT_FALSE(activeAt(s.t, "UI/" + std::string(k.shopPrefix) + "Lock4"));
    EXPECT_FALSE(activeAt(s.t, "UI/Window"));
    // Asserted because the next line dereferences the clip. The purse plays "Buy" while the box
    // sound comes from a source of its own.
    ASSERT_TRUE(s.purse().lastOneShot());
    EXPECT_EQ(s.purse().lastOneShot()->name, "Buy");
    EXPECT_TRUE(s.box().isPlaying());
  }
}

TEST(AccessoryShop, PurchaseNeedsABalanceOfAtLeastThePrice) {
  const AccessoryKind& doll = kindOf(ItemType::boneka);
  // The two balances lie on either side of the limit: the exact price is enough and leaves 0, one
  // less is refused and left as it was.
  for (int balance : {priceOf(doll, 1), priceOf(doll, 1) - 1}) {
    SCOPED_TRACE(balance);
    bool enough = balance >= priceOf(doll, 1);
    Shop s(balance);
    s.t.step();
    s.select(doll, 1);
    s.shop().BuyItem();
    EXPECT_EQ(s.money().GetMoney(), enough ? 0 : balance);
    EXPECT_EQ(s.t.store().hasKey(s.owned(doll, 1)), enough);
    EXPECT_EQ(s.t.store().hasKey(s.fitted(doll)), enough);
    EXPECT_EQ(activeAt(s.t, "UI/Offer"), !enough);
    // Either outcome plays a clip, so there is a last one-shot to dereference in both cases.
    EXPECT_EQ(s.purse().lastOneShot()->name, enough ? "Buy" : "Error");
    EXPECT_EQ(s.box().isPlaying(), enough);
    EXPECT_FALSE(activeAt(s.t, "UI/Window"));
    EXPECT_TRUE(s.shown(doll, 1));  // the preview stays either way
  }
}

TEST(AccessoryShop, PendingPurchaseOutlivesTheClosedWindow) {
  const AccessoryKind& wing = kindOf(ItemType::Wing);
  Shop s(5000);
  s.t.step();
  s.select(wing, 2);
  // Closing the window keeps the chosen bus, item and kind in the shop, so reopening it and buying
  // still concerns wing 2.
  s.shop().ShowWindow(false);
  s.shop().ShowWindow(true);
  s.shop().BuyItem();
  EXPECT_EQ(s.t.store().getInt(s.owned(wing, 2)), 3);
  EXPECT_EQ(s.money().GetMoney(), 5000 - priceOf(wing, 2));
}

TEST(AccessoryHolders, StartShowTheFittedItem) {
  const AccessoryKind& rims = kindOf(ItemType::Ring);
  const AccessoryKind& tyres = kindOf(ItemType::Tires);
  const AccessoryKind& doll = kindOf(ItemType::boneka);
  Shop s;
  // Rim 8 is among the groups that stay on show anyway; the tyres and dolls below show that the
  // fitted item appears alone.
  s.t.store().setInt(s.fitted(rims), 8);
  s.t.store().setInt(s.fitted(tyres), 3);
  s.t.store().setInt(s.fitted(doll), 2);
  s.t.step();
  // Rim groups 6 to 10 are not hidden at start, only 0 to 5.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(s.shown(rims, i), i >= 6) << "rim " << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.shown(tyres, i), i == 3) << "tyre " << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.shown(doll, i), i == 2) << "doll " << i;

  // Nor when a rim is chosen: group 8 stays on show beside rim 1.
  s.t.store().setInt(s.owned(rims, 1), 3);
  s.select(rims, 1);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(s.shown(rims, i), i == 1 || i >= 6) << "rim " << i;
}

TEST(AccessoryHolders, FittedTyresShowAgainWhenTheBusIsRebuilt) {
  const AccessoryKind& tyres = kindOf(ItemType::Tires);
  Shop s;
  s.t.step();
  s.t.store().setInt(s.owned(tyres, 2), 3);
  s.select(tyres, 2);
  // The key is spelled out, which pins its exact name as well as its value.
  EXPECT_EQ(s.t.store().getInt("2tiresid"), 2);
  // The copy is made first and the old bus destroyed before the next step, so the copy's start
  // code runs in that step and has to find tyre 2 through the store.
  GameObject& copy = s.t.scene().instantiate(*test::objectAt(s.t, "Bus"));
  s.t.scene().destroyImmediate(*test::objectAt(s.t, "Bus"));
  s.t.step();
  for (int i = 0; i < 5; ++i) {
    // Searched from the copy itself, because the paths of itemObjects begin at a root named Bus,
    // which is gone.
    Transform* l = copy.transform().find("Ttires/Item" + std::to_string(i) + "L");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->gameObject().activeSelf(), i == 2) << i;
  }
}

TEST(AccessoryShop, MissingHolderOrOutOfRangeEntriesDoNothing) {
  Shop s(100000, false);
  s.t.step();
  const AccessoryKind& mirror = kindOf(ItemType::Mirror);
  s.select(mirror, 1);
  EXPECT_FALSE(activeAt(s.t, "UI/Window"));
  // No owned or fitted key may appear when there is no holder to take the item.
  EXPECT_TRUE(s.t.store().entries().size() == 1);  // only the balance

  // Two bad requests: a known kind with item 99, past the end of its lists, and a kind 42 that the
  // table does not contain. Neither may open the window or cost anything.
  for (ItemType bad : {ItemType::Mirror, static_cast<ItemType>(42)}) {
    s.shop().itemType = bad;
    s.shop().itemID = bad == ItemType::Mirror ? 99 : 0;
    s.shop().ShowWindow(true);
    s.shop().BuyItem();
    EXPECT_FALSE(activeAt(s.t, "UI/Window"));
    EXPECT_EQ(s.money().GetMoney(), 100000);
  }
}

}  // namespace
}  // namespace bus
