/*
 * Sells fuel from a station into a kmh's tank against the stored balance. Entering the zone picks
 * the tank, writes the price of filling it and swaps the driving controls for the panel; refuel
 * then makes the sale, and onFrame takes the receipt down when its time is up. Quote and sale both
 * go through sellFuel, so they round the same way.
 */
#include "driving/spbu.h"

#include <algorithm>
#include <cmath>

#include "driving/InputSystem.h"
#include "driving/kmh.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/widgets/Text.h"
#include "state/Money.h"

namespace bus {

// The order of the tests matters: a full, overfull or NaN figure costs nothing, and a price of
// zero or less must leave before the division. With 2.5 litres at 5 the cost is 13; a balance of
// 13 fills the tank, while 7 buys 1.4 litres.
FuelSale sellFuel(float missing, int pricePerLitre, int balance) {
  FuelSale sale;
  if (!(missing > 0)) return {0, 0, true};
  if (pricePerLitre <= 0) return {0, missing, true};
  // A part litre costs a whole rupiah: the pump rounds up.
  double cost = std::ceil(static_cast<double>(missing) * pricePerLitre - 1e-6);
  // The cost stays a double until it is known not to exceed the balance, so the cast to int cannot
  // overflow.
  if (cost <= std::max(balance, 0)) return {static_cast<int>(cost), missing, true};
  sale.paid = std::max(balance, 0);
  sale.litres = static_cast<float>(sale.paid) / static_cast<float>(pricePerLitre);
  return sale;
}

namespace {

std::string litresText(float litres) { return std::to_string(static_cast<long>(std::lround(litres))) + " L"; }

}  // namespace

void spbu::describe(ClassBuilder<spbu>& c) {
  c.field("inp", &spbu::inp)
      .field("control", &spbu::control)
      .field("bensin", &spbu::bensin)
      .field("pricePerLitre", &spbu::pricePerLitre)
      .field("moneyKey", &spbu::moneyKey)
      .field("priceText", &spbu::priceText)
      .field("receiptText", &spbu::receiptText)
      .field("receiptSeconds", &spbu::receiptSeconds)
      .field("tank", &spbu::tank)
      .op("refuel", &spbu::refuel);
}

void spbu::onZoneEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  log().debug("fuel station: " + other.gameObject().name() + " stopped for refuelling");
  if (kmh* k = other.gameObject().getComponent<kmh>()) tank = k;
  if (Text* price = priceText.get()) {
    kmh* k = tank.get();
    float missing = k ? std::max(0.0f, k->max - k->bensin) : 0.0f;
    // The balance of 1 << 30 means enough money, so paid is the full price as long as that stays
    // within 1073741824.
    FuelSale full = sellFuel(missing, pricePerLitre, 1 << 30);
    price->text = "Rp. " + moneyAmountText(pricePerLitre) + " a litre: Rp. " + moneyAmountText(full.paid) +
                  " to fill up, of your Rp. " + moneyAmountText(store().getInt(moneyKey));
  }
  GameObject* controls = control.get();
  if (!controls) return;
  controls->setActive(false);
  InputSystem* input = inp.get();
  if (!input) return;
  input->Brake(true);
  input->ThrottleRelease();
  setActive(bensin, true);
}

void spbu::refuel() {
  if (!tank) tank = scene().findObjectOfType<kmh>();
  kmh* k = tank.get();
  if (!k) return;
  KeyValueStore& s = store();
  int balance = s.getInt(moneyKey);
  FuelSale sale = sellFuel(k->max - k->bensin, pricePerLitre, balance);
  // A full sale sets max itself instead of adding litres, so rounding cannot leave the tank short.
  k->bensin = sale.full ? k->max : k->bensin + sale.litres;
  if (sale.paid > 0) s.setInt(moneyKey, addMoney(balance, payment(sale.paid)));
  if (sale.full)
    showReceipt(sale.paid > 0 ? "Paid Rp. " + moneyAmountText(sale.paid) + " for " + litresText(sale.litres) +
                                    ", Rp. " + moneyAmountText(s.getInt(moneyKey)) + " left"
                              : "The tank is full");
  else if (sale.paid > 0)
    showReceipt("Rp. " + moneyAmountText(sale.paid) + " bought only " + litresText(sale.litres) +
                ": the tank is not full");
  else
    showReceipt("No money for fuel");
}

void spbu::showReceipt(const std::string& text) {
  Text* receipt = receiptText.get();
  if (!receipt) return;
  receipt->text = text;
  receipt->gameObject().setActive(true);
  receiptLeft_ = receiptSeconds;
}

void spbu::onFrame() {
  // At zero no receipt is being timed; a further refuel starts the count again.
  if (receiptLeft_ <= 0) return;
  receiptLeft_ -= time().deltaTime;
  if (receiptLeft_ > 0) return;
  if (Text* receipt = receiptText.get()) receipt->gameObject().setActive(false);
}

}  // namespace bus
