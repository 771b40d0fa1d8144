#pragma once
// spbu: the fuel-station zone. The player's bus driving in is stopped, the driving controls are
// hidden and the refuel panel is shown with the price of a full tank; its refuel pays for the
// litres from the balance, as many as the balance buys, and says on the screen what it cost.

#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class InputSystem;
class Text;
class kmh;

/// What a refuel takes and gives: whole rupiah paid, litres put in.
struct FuelSale {
  int paid = 0;
  float litres = 0;
  /// Whether the tank ends full.
  bool full = false;
};

/// Fills `missing` litres at `pricePerLitre`, or as many as `balance` buys.
FuelSale sellFuel(float missing, int pricePerLitre, int balance);

class spbu : public SceneComponent {
 public:
  Ref<InputSystem> inp;
  /// The on-screen driving controls.
  Ref<GameObject> control;
  /// The refuel panel.
  Ref<GameObject> bensin;
  /// Rupiah a litre; 0 gives fuel away.
  int pricePerLitre = 0;
  /// The balance's stored key.
  std::string moneyKey = "rp";
  /// On the panel: the price a litre and of a full tank, beside the balance.
  Ref<Text> priceText;
  /// On the screen after a refuel, for `receiptSeconds`: what was paid and put in.
  Ref<Text> receiptText;
  float receiptSeconds = 4;
  /// The tank of the bus that came in last (the one on show when none has).
  Ref<kmh> tank;

  void onZoneEnter(Collider& other) override;
  void onFrame() override;
  /// Fills the tank from the balance, as far as it goes.
  void refuel();

  static void describe(ClassBuilder<spbu>& c);

 private:
  void showReceipt(const std::string& text);
  float receiptLeft_ = 0;
};

}  // namespace bus
