#pragma once
// BusFigures: the garage's card of the bus on show ("CarID"): its class and what a buyer compares,
// its length, top speed, power and turning circle, as the proving ground measures them new.
// Entry k of each list is bus k's; a bus without entries leaves the card empty.

#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;

class BusFigures : public SceneComponent {
 public:
  std::vector<std::string> names;
  /// Metres.
  std::vector<float> lengths;
  /// km/h.
  std::vector<float> topSpeeds;
  /// kW at the driven wheels.
  std::vector<float> powers;
  /// Metres, kerb to kerb.
  std::vector<float> turningCircles;
  Ref<Text> figuresText;

  void onFrame() override;

  static void describe(ClassBuilder<BusFigures>& c);

  /// The card of bus `id`; empty when a list has no entry for it.
  std::string card(int id) const;
};

}  // namespace bus
