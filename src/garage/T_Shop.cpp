/*
 * Sells the item described by carID, itemID and itemType, which must be set before the window
 * opens or BuyItem runs. ShowWindow names that item and its price; BuyItem checks it against the
 * purse, then pays, records ownership and selection, and hides the lock. The item lists are
 * reached through kLists, a table of member pointers indexed by kind, so one routine serves all
 * kinds. The balance itself belongs to T_Money.
 */
#include "garage/T_Shop.h"

#include <cstdint>
#include <string>

#include "garage/T_Money.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"

namespace bus {

// The row number is the ItemType value, so rows must follow the enum's order; a swapped row would
// charge one kind at another's prices.
const std::array<T_Shop::ShopLists, kItemTypeCount> T_Shop::kLists{{
    ShopLists{&T_Shop::ringPrice, &T_Shop::ringLocks, &T_Shop::ringPriceTexts},
    ShopLists{&T_Shop::mirrorPrice, &T_Shop::mirrorLocks, &T_Shop::mirrorPriceTexts},
    ShopLists{&T_Shop::spoilerPrice, &T_Shop::spoilerLocks, &T_Shop::spoilerPriceTexts},
    ShopLists{&T_Shop::tiresPrice, &T_Shop::tiresLocks, &T_Shop::tiresPriceTexts},
    ShopLists{&T_Shop::wingPrice, &T_Shop::wingLocks, &T_Shop::wingPriceTexts},
    ShopLists{&T_Shop::tamengPrice, &T_Shop::tamengLocks, &T_Shop::tamengPriceTexts},
    ShopLists{&T_Shop::paketPrice, &T_Shop::paketLocks, &T_Shop::paketPriceTexts},
    ShopLists{&T_Shop::kepetPrice, &T_Shop::kepetLocks, &T_Shop::kepetPriceTexts},
    ShopLists{&T_Shop::spionPrice, &T_Shop::spionLocks, &T_Shop::spionPriceTexts},
    ShopLists{&T_Shop::bonekaPrice, &T_Shop::bonekaLocks, &T_Shop::bonekaPriceTexts},
}};

namespace {
// A static object, so the reference the accessors return for an unknown kind stays valid after the
// call.
template <class V>
const V& emptyList() {
  static const V empty;
  return empty;
}
}  // namespace

// A kind outside the table yields an empty list, so callers need only their usual index check.
const std::vector<int>& T_Shop::prices(ItemType t) const {
  auto i = static_cast<std::size_t>(t);
  return i < kLists.size() ? this->*kLists[i].price : emptyList<std::vector<int>>();
}

const std::vector<Ref<GameObject>>& T_Shop::locks(ItemType t) const {
  auto i = static_cast<std::size_t>(t);
  return i < kLists.size() ? this->*kLists[i].locks : emptyList<std::vector<Ref<GameObject>>>();
}

const std::vector<Ref<Text>>& T_Shop::priceTexts(ItemType t) const {
  auto i = static_cast<std::size_t>(t);
  return i < kLists.size() ? this->*kLists[i].priceTexts : emptyList<std::vector<Ref<Text>>>();
}

void T_Shop::describe(ClassBuilder<T_Shop>& c) {
  c.field("shopWindow", &T_Shop::shopWindow)
      .field("carID", &T_Shop::carID)
      .field("itemID", &T_Shop::itemID)
      .field("itemType", &T_Shop::itemType)
      .field("boxSound", &T_Shop::boxSound);
  // Field names are built from the kind's prefix, so a prefix "ring" would bind "ringPrice",
  // "ringLocks" and "ringPriceTexts". Changing a prefix changes the names that scene data must
  // use.
  for (const AccessoryKind& kind : kAccessoryKinds) {
    const ShopLists& lists = kLists[static_cast<std::size_t>(kind.type)];
    std::string prefix(kind.shopPrefix);
    c.field(prefix + "Price", lists.price)
        .field(prefix + "Locks", lists.locks)
        .field(prefix + "PriceTexts", lists.priceTexts);
  }
  c.field("tMoney", &T_Shop::tMoney)
      .field("partNames", &T_Shop::partNames)
      .field("partText", &T_Shop::partText)
      .op("BuyItem", &T_Shop::BuyItem)
      .op("ShowWindow", &T_Shop::ShowWindow);
}

void T_Shop::onCreate() { tMoney = scene().findObjectOfType<T_Money>(); }

// An unknown kind, a missing purse or an item without a price buys nothing; the window closes in
// those cases too.
void T_Shop::BuyItem() {
  const AccessoryKind* kind = findKind(itemType);
  T_Money* money = tMoney.get();
  const std::vector<int>& price = prices(itemType);
  if (kind && money && itemID >= 0 && itemID < static_cast<int>(price.size())) {
    int cost = price[itemID];
    // Subtracted in 64 bits, where two ints cannot overflow. A balance of 500 buys an item at 500,
    // leaving 0; 499 gives -1 and is refused.
    if (static_cast<std::int64_t>(money->totalMoney) - cost < 0) {
      money->PlayAudio(1);
      setActive(money->showOfferWindow, true);
    } else {
      // ChangeMoney adds its argument, so the cost passes through payment() to become a deduction.
      money->ChangeMoney(payment(cost));
      // The key with the item number marks this item as owned; the key without it holds the one
      // item selected for this kind, so a new purchase is also fitted.
      store().setInt(keys::compose(carID, kind->stem, itemID), keys::kYes);
      store().setInt(keys::compose(carID, kind->selected), itemID);
      const auto& lockList = locks(itemType);
      // There may be fewer lock markers than prices, hence a check of its own.
      if (itemID < static_cast<int>(lockList.size())) setActive(lockList[itemID], false);
      money->PlayAudio(0);
      if (AudioSource* box = boxSound.get()) box->Play();
    }
  }
  ShowWindow(false);
}

void T_Shop::ShowWindow(bool state) {
  setActive(shopWindow, state);
  if (state) namePendingPart();
}

// Items are numbered from 1 for the player: itemID 2 at 1400 under the name "Rims" reads "Rims 3
// for Rp. 1,400". A kind without a name reads "No. 3", and an item without a price ends after its
// number.
void T_Shop::namePendingPart() {
  Text* line = partText.get();
  if (!line) return;
  const auto kind = static_cast<std::size_t>(itemType);
  std::string name = kind < partNames.size() ? partNames[kind] + " " : std::string("No. ");
  line->text = name + std::to_string(itemID + 1);
  const std::vector<int>& price = prices(itemType);
  if (itemID >= 0 && itemID < static_cast<int>(price.size()))
    line->text += " for Rp. " + moneyAmountText(price[static_cast<std::size_t>(itemID)]);
}

}  // namespace bus
