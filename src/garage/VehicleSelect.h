#pragma once
// VehicleSelect: the garage's bus list. Shows the bus of the current index, keeps the lock and buy
// controls in step with ownership, buys buses and drives off with the chosen one.

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;
class T_Money;

class VehicleSelect : public SceneComponent {
 public:
  /// One display bus template per vehicle index, each tagged "Player".
  std::vector<Ref<GameObject>> vehicles;
  /// Where the bus on show is created.
  Ref<Transform> point;
  /// Price of each bus in rupiah, by vehicle index.
  std::vector<int> Values;
  Ref<GameObject> Lock;
  /// Shown when the balance is too small for the bus on show.
  Ref<GameObject> Shop;
  Ref<GameObject> Buy;
  int ID = 0;
  Ref<Text> vehiclePriceText;
  Ref<GameObject> Loading;
  std::string levelName = "Day_Scene";
  Ref<T_Money> tMoney;
  Ref<GameObject> mainMenu;
  Ref<GameObject> customizeMenu;
  Ref<GameObject> selectButtons;

  void onBegin() override;

  void NextCar();
  void PrevCar();
  void SelectCar();
  void BuyCar();
  void buyFromShop();
  void OpenCustomizeMenu();
  void GoToCustomize(GameObject* target);

  static void describe(ClassBuilder<VehicleSelect>& c);

 private:
  bool owned() const;
  /// ID read back from "CarID", held within the list.
  void readID();
  void step(int delta);
  void showBus();
  void refreshLock();
  void refreshPrice();
};

}  // namespace bus
