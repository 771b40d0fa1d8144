#pragma once
// UpgradeSystem: the garage's upgrade menu. Shows the engine, top-speed and brake levels of the bus
// on show with the price of each next level, sells levels for the money of T_Money, and opens the
// menu for owned buses only.

#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;
class AudioSource;
class T_Money;

class UpgradeSystem : public SceneComponent {
 public:
  int tEngine = 0;
  int tSpeed = 0;
  int tBrake = 0;
  /// A level can be bought while the current one is below this.
  int maxUpgradeLevel = 10;
  Ref<Text> EngineTXT;
  Ref<Text> SpeedTXT;
  Ref<Text> BrakeTXT;
  /// Price of the next level, by the current level, in rupiah.
  std::vector<int> enginePrice;
  std::vector<int> speedPrice;
  std::vector<int> brakePrice;
  Ref<Text> enginePriceText;
  Ref<Text> speedPriceText;
  Ref<Text> brakePriceText;
  Ref<AudioSource> boxSound;
  /// Shown when the money is not enough.
  Ref<GameObject> Shop;
  Ref<T_Money> tMoney;
  Ref<GameObject> upgradeMenu;
  /// The garage controls that the upgrade menu replaces while open.
  Ref<GameObject> controlls;

  void onBegin() override;

  void LoadUpgrade();
  void EngineUpgrade();
  void SpeedUpgrade();
  void BrakeUpgrade();
  void OpenUpgrade();
  void ToggleUpgradeMenu(GameObject* target);

  static void describe(ClassBuilder<UpgradeSystem>& c);

  /// One upgrade's level, texts, prices and key.
  struct Track {
    int UpgradeSystem::*level;
    Ref<Text> UpgradeSystem::*levelText;
    std::vector<int> UpgradeSystem::*price;
    Ref<Text> UpgradeSystem::*priceText;
    std::string_view key;
  };

 private:
  void buy(const Track& t);
  void showPrice(const Track& t);
};

}  // namespace bus
