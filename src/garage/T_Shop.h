#pragma once
// T_Shop: the accessory shop of the garage. Holds the price lists, lock markers and price labels of
// every accessory kind, the purchase window and the pending purchase, and buys it.

#include <array>
#include <string>
#include <vector>

#include "garage/ItemType.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;
class AudioSource;
class T_Money;

class T_Shop : public SceneComponent {
 public:
  Ref<GameObject> shopWindow;
  // The pending purchase, set by the last touch on an unowned item; kept after the window closes.
  int carID = 0;
  int itemID = 0;
  ItemType itemType = ItemType::Ring;
  /// Played after a purchase.
  Ref<AudioSource> boxSound;
  // Rims: price, lock marker and price label of each item.
  std::vector<int> ringPrice;
  std::vector<Ref<GameObject>> ringLocks;
  std::vector<Ref<Text>> ringPriceTexts;
  // Mirrors: price, lock marker and price label of each item.
  std::vector<int> mirrorPrice;
  std::vector<Ref<GameObject>> mirrorLocks;
  std::vector<Ref<Text>> mirrorPriceTexts;
  // Spoilers: price, lock marker and price label of each item.
  std::vector<int> spoilerPrice;
  std::vector<Ref<GameObject>> spoilerLocks;
  std::vector<Ref<Text>> spoilerPriceTexts;
  // Tyres: price, lock marker and price label of each item.
  std::vector<int> tiresPrice;
  std::vector<Ref<GameObject>> tiresLocks;
  std::vector<Ref<Text>> tiresPriceTexts;
  // Wings: price, lock marker and price label of each item.
  std::vector<int> wingPrice;
  std::vector<Ref<GameObject>> wingLocks;
  std::vector<Ref<Text>> wingPriceTexts;
  // Bumper guards: price, lock marker and price label of each item.
  std::vector<int> tamengPrice;
  std::vector<Ref<GameObject>> tamengLocks;
  std::vector<Ref<Text>> tamengPriceTexts;
  // Parcels: price, lock marker and price label of each item.
  std::vector<int> paketPrice;
  std::vector<Ref<GameObject>> paketLocks;
  std::vector<Ref<Text>> paketPriceTexts;
  // Mud flaps: price, lock marker and price label of each item.
  std::vector<int> kepetPrice;
  std::vector<Ref<GameObject>> kepetLocks;
  std::vector<Ref<Text>> kepetPriceTexts;
  // Side mirrors: price, lock marker and price label of each item.
  std::vector<int> spionPrice;
  std::vector<Ref<GameObject>> spionLocks;
  std::vector<Ref<Text>> spionPriceTexts;
  // Dolls: price, lock marker and price label of each item.
  std::vector<int> bonekaPrice;
  std::vector<Ref<GameObject>> bonekaLocks;
  std::vector<Ref<Text>> bonekaPriceTexts;
  /// Found at creation.
  Ref<T_Money> tMoney;
  /// What each kind of part is called, in the order of ItemType, for the purchase window.
  std::vector<std::string> partNames;
  /// The purchase window's line naming the pending part and its price.
  Ref<Text> partText;

  /// One kind's lists, as members of this class.
  struct ShopLists {
    std::vector<int> T_Shop::*price;
    std::vector<Ref<GameObject>> T_Shop::*locks;
    std::vector<Ref<Text>> T_Shop::*priceTexts;
  };
  /// By ItemType value.
  static const std::array<ShopLists, kItemTypeCount> kLists;

  const std::vector<int>& prices(ItemType t) const;
  const std::vector<Ref<GameObject>>& locks(ItemType t) const;
  const std::vector<Ref<Text>>& priceTexts(ItemType t) const;

  void onCreate() override;

  void BuyItem();
  void ShowWindow(bool state);

  static void describe(ClassBuilder<T_Shop>& c);

 private:
  void namePendingPart();
};

}  // namespace bus
