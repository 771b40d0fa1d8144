/*
 * Sells engine, speed and brake levels for the chosen bus. Each of the three is a Track, a set of
 * member pointers plus a key stem, so LoadUpgrade, buy and showPrice share one code path.
 * LoadUpgrade fills the levels from the store and must run again when another bus is chosen, since
 * buy works from the levels in memory. A purchase takes the price from T_Money, then stores the
 * raised level under the bus's number.
 */
#include "garage/UpgradeSystem.h"

#include <array>
#include <string>

#include "garage/T_Money.h"
#include "garage/VehicleSelect.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"

namespace bus {

namespace {

// The last level that still has a next step to price: at 9 the label shows prices[9], at 10 it
// reads "Completed".
constexpr int kCompleted = 9;

using U = UpgradeSystem;
// Ties a track's level, label, prices and price label to its stored key; a mismatched member would
// show or charge one upgrade as another.
constexpr U::Track kEngine{&U::tEngine, &U::EngineTXT, &U::enginePrice, &U::enginePriceText, keys::Engine};
constexpr U::Track kSpeed{&U::tSpeed, &U::SpeedTXT, &U::speedPrice, &U::speedPriceText, keys::Speed};
constexpr U::Track kBrake{&U::tBrake, &U::BrakeTXT, &U::brakePrice, &U::brakePriceText, keys::Brake};
constexpr std::array<const U::Track*, 3> kTracks{&kEngine, &kSpeed, &kBrake};

bool ownedBus(const KeyValueStore& s, int vehicle) {
  return s.getInt(keys::compose(keys::Car, vehicle)) == keys::kYes;
}

}  // namespace

void UpgradeSystem::describe(ClassBuilder<UpgradeSystem>& c) {
  c.field("tEngine", &U::tEngine)
      .field("tSpeed", &U::tSpeed)
      .field("tBrake", &U::tBrake)
      .field("maxUpgradeLevel", &U::maxUpgradeLevel)
      .field("EngineTXT", &U::EngineTXT)
      .field("SpeedTXT", &U::SpeedTXT)
      .field("BrakeTXT", &U::BrakeTXT)
      .field("enginePrice", &U::enginePrice)
      .field("speedPrice", &U::speedPrice)
      .field("brakePrice", &U::brakePrice)
      .field("enginePriceText", &U::enginePriceText)
      .field("speedPriceText", &U::speedPriceText)
      .field("brakePriceText", &U::brakePriceText)
      .field("boxSound", &U::boxSound)
      .field("Shop", &U::Shop)
      .field("tMoney", &U::tMoney)
      .field("upgradeMenu", &U::upgradeMenu)
      .field("controlls", &U::controlls)
      .op("LoadUpgrade", &U::LoadUpgrade)
      .op("EngineUpgrade", &U::EngineUpgrade)
      .op("SpeedUpgrade", &U::SpeedUpgrade)
      .op("BrakeUpgrade", &U::BrakeUpgrade)
      .op("OpenUpgrade", &U::OpenUpgrade)
      .op("ToggleUpgradeMenu", &U::ToggleUpgradeMenu);
}

void UpgradeSystem::onBegin() {
  // Found before LoadUpgrade, which refreshes the purse's display through it.
  tMoney = scene().findObjectOfType<T_Money>();
  LoadUpgrade();
}

// Shows the cost of the next step, the price at the current level's index. A level below 10 with
// no price entry leaves the label as it was.
void UpgradeSystem::showPrice(const Track& t) {
  int level = this->*t.level;
  const std::vector<int>& prices = this->*t.price;
  if (level > kCompleted)
    setText(this->*t.priceText, "Completed");
  else if (level >= 0 && level < static_cast<int>(prices.size()))
    setText(this->*t.priceText, std::to_string(prices[level]) + " $");
}

void UpgradeSystem::LoadUpgrade() {
  for (const Track* t : kTracks) {
    this->*t->level = store().getInt(keys::compose(t->key, store().getInt(keys::CarID)));
    setText(this->*t->levelText, std::to_string(this->*t->level) + " /" + std::to_string(maxUpgradeLevel));
  }
  if (T_Money* m = tMoney.get()) m->UpdateDisplay();
  for (const Track* t : kTracks) showPrice(*t);
}

// The price index is the level already reached: going from 2 to 3 costs prices[2] and stores 3.
// The purse is charged before the level rises, and `level` refers to the member itself, so
// showPrice below already sees the new value.
void UpgradeSystem::buy(const Track& t) {
  int& level = this->*t.level;
  const std::vector<int>& prices = this->*t.price;
  T_Money* money = tMoney.get();
  // Checked before prices[level] is read; a full track, a level without a price or a missing purse
  // ends the call without a charge.
  if (level >= maxUpgradeLevel || level < 0 || level >= static_cast<int>(prices.size()) || !money) return;
  int price = prices[level];
  // Tested against the balance it is paid from: nothing in the game fills the old "Coins" key.
  if (money->GetMoney() <= price) {
    setActive(Shop, true);
    return;
  }
  money->SetMoney(payment(price));
  level += 1;
  store().setInt(keys::compose(t.key, store().getInt(keys::CarID)), level);
  money->UpdateDisplay();
  setText(this->*t.levelText, std::to_string(level) + " /10");
  showPrice(t);
  if (AudioSource* box = boxSound.get()) box->Play();
}

void UpgradeSystem::EngineUpgrade() { buy(kEngine); }
void UpgradeSystem::SpeedUpgrade() { buy(kSpeed); }
void UpgradeSystem::BrakeUpgrade() { buy(kBrake); }

// Ownership is tested for the bus on show in the vehicle list, while ToggleUpgradeMenu tests the
// one stored under CarID.
void UpgradeSystem::OpenUpgrade() {
  VehicleSelect* list = scene().findObjectOfType<VehicleSelect>();
  if (!list || !ownedBus(store(), list->ID)) return;
  // Menu and controls each flip their own state, so they trade places only if they began opposite.
  if (GameObject* m = upgradeMenu.get()) m->setActive(!m->activeSelf());
  if (GameObject* c = controlls.get()) c->setActive(!c->activeSelf());
  // Levels are read again here because the chosen bus may have changed since the last load.
  LoadUpgrade();
}

void UpgradeSystem::ToggleUpgradeMenu(GameObject* target) {
  if (target && ownedBus(store(), store().getInt(keys::CarID))) target->setActive(!target->activeSelf());
}

}  // namespace bus
