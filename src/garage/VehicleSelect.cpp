/*
 * Browses buses by the index ID, from which the model on show, the price and the lock state all
 * follow. The index is also kept in the store under CarID, and readID copies it back within range,
 * so step writes the store first and reads it again before it redraws. Ownership is one stored
 * flag per index, set by BuyCar and checked through owned before the player can drive off or
 * customise.
 */
#include "garage/VehicleSelect.h"

#include <algorithm>

#include "garage/T_Money.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"

namespace bus {

void VehicleSelect::describe(ClassBuilder<VehicleSelect>& c) {
  c.field("vehicles", &VehicleSelect::vehicles)
      .field("point", &VehicleSelect::point)
      .field("Values", &VehicleSelect::Values)
      .field("Lock", &VehicleSelect::Lock)
      .field("Shop", &VehicleSelect::Shop)
      .field("Buy", &VehicleSelect::Buy)
      .field("ID", &VehicleSelect::ID)
      .field("vehiclePriceText", &VehicleSelect::vehiclePriceText)
      .field("Loading", &VehicleSelect::Loading)
      .field("levelName", &VehicleSelect::levelName)
      .field("tMoney", &VehicleSelect::tMoney)
      .field("mainMenu", &VehicleSelect::mainMenu)
      .field("customizeMenu", &VehicleSelect::customizeMenu)
      .field("selectButtons", &VehicleSelect::selectButtons)
      .op("NextCar", &VehicleSelect::NextCar)
      .op("PrevCar", &VehicleSelect::PrevCar)
      .op("SelectCar", &VehicleSelect::SelectCar)
      .op("BuyCar", &VehicleSelect::BuyCar)
      .op("buyFromShop", &VehicleSelect::buyFromShop)
      .op("OpenCustomizeMenu", &VehicleSelect::OpenCustomizeMenu)
      .op("GoToCustomize", &VehicleSelect::GoToCustomize);
}

void VehicleSelect::onBegin() {
  tMoney = scene().findObjectOfType<T_Money>();
  KeyValueStore& s = store();
  // A store first opened here, without the full first-run initialiser, still owns the first bus.
  if (s.getInt(keys::FirstRun) != keys::kYes) {
    // Setting FirstRun right after this keeps the block from running again on later visits.
    s.setInt(keys::compose(keys::Car, 0), keys::kYes);
    s.setInt(keys::FirstRun, keys::kYes);
  }
  // ID must be settled first, since the model, price and lock state are looked up by it.
  readID();
  showBus();
  if (T_Money* m = tMoney.get()) m->UpdateDisplay();
  refreshPrice();
  refreshLock();
}

bool VehicleSelect::owned() const { return store().getInt(keys::compose(keys::Car, ID)) == keys::kYes; }

// With five buses a stored 9 becomes 4 and a stored -1 becomes 0. An empty list skips the clamp,
// because its upper bound would be -1, below the lower one, which std::clamp does not allow.
void VehicleSelect::readID() {
  ID = store().getInt(keys::CarID);
  // A stored index from a longer list (or an edited save) must not leave the list.
  if (!vehicles.empty()) ID = std::clamp(ID, 0, static_cast<int>(vehicles.size()) - 1);
}

// Moves by delta and stops at the ends without wrapping: with three buses and ID 2, NextCar tries
// 3, which is refused, and the same bus is created again.
void VehicleSelect::step(int delta) {
  int next = ID + delta;
  if (next >= 0 && next < static_cast<int>(vehicles.size())) ID = next;
  store().setInt(keys::CarID, ID);
  // Gone at once, so that a second press in the same frame cannot leave two buses on show.
  if (GameObject* shown = scene().findWithTag("Player")) scene().destroyImmediate(*shown);
  readID();
  showBus();
  refreshLock();
  refreshPrice();
}

void VehicleSelect::NextCar() { step(1); }

void VehicleSelect::PrevCar() { step(-1); }

void VehicleSelect::showBus() {
  if (ID < 0 || ID >= static_cast<int>(vehicles.size())) return;
  GameObject* bus = vehicles[ID].get();
  Transform* at = point.get();
  if (!bus || !at) return;
  scene().instantiate(*bus, at->position(), at->rotation());
}

void VehicleSelect::refreshLock() {
  bool on = !owned();
  setActive(Lock, on);
  setActive(Buy, on);
}

void VehicleSelect::refreshPrice() {
  if (ID < 0 || ID >= static_cast<int>(Values.size())) return;
  setText(vehiclePriceText, "Rp. " + std::to_string(Values[ID]));
}

void VehicleSelect::SelectCar() {
  if (!owned()) return;
  // step stores the index too, but one that readID clamped at scene start may not have been
  // written back until now.
  store().setInt(keys::CarID, ID);
  setActive(Loading, true);
  scenes().loadSceneAsync(levelName);
}

void VehicleSelect::BuyCar() {
  T_Money* money = tMoney.get();
  if (!money || ID < 0 || ID >= static_cast<int>(Values.size())) return;
  int price = Values[ID];
  // A price equal to the balance passes: 500 buys at 500, while 501 opens Shop and changes neither
  // money nor ownership.
  if (price > money->totalMoney) {
    setActive(Shop, true);
    return;
  }
  store().setInt(keys::compose(keys::Car, ID), keys::kYes);
  money->SetMoney(payment(price));
  setActive(Lock, false);
  setActive(Buy, false);
  money->UpdateDisplay();
}

void VehicleSelect::buyFromShop() {
  setActive(Loading, true);
  scenes().loadSceneAsync("Shop");
}

void VehicleSelect::OpenCustomizeMenu() {
  if (!owned()) return;
  setActive(mainMenu, false);
  setActive(customizeMenu, true);
  setActive(selectButtons, false);
}

void VehicleSelect::GoToCustomize(GameObject* target) {
  if (owned() && target) target->setActive(false);
}

}  // namespace bus
