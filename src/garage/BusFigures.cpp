/*
 * Writes the figures of the bus stored under "CarID" into a text. The card is built again on every
 * frame, so a change of bus shows without a call from the code that made it.
 */
#include "garage/BusFigures.h"

#include <cstdio>

#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"

namespace bus {

void BusFigures::describe(ClassBuilder<BusFigures>& c) {
  c.field("names", &BusFigures::names)
      .field("lengths", &BusFigures::lengths)
      .field("topSpeeds", &BusFigures::topSpeeds)
      .field("powers", &BusFigures::powers)
      .field("turningCircles", &BusFigures::turningCircles)
      .field("figuresText", &BusFigures::figuresText);
}

std::string BusFigures::card(int id) const {
  auto has = [id](const auto& list) { return id >= 0 && id < static_cast<int>(list.size()); };
  // All five lists must reach the id: with four names but three powers, bus 3 gets an empty card.
  if (!has(names) || !has(lengths) || !has(topSpeeds) || !has(powers) || !has(turningCircles)) return "";
  auto i = static_cast<std::size_t>(id);
  char buf[160];
  // A very long name cuts the card at 159 bytes instead of overrunning the buffer. Values are
  // rounded, so a length of 11.96 reads 12.0 m.
  std::snprintf(buf, sizeof buf, "%s, %.1f m\n%.0f km/h, %.0f kW, turns in %.1f m", names[i].c_str(),
                static_cast<double>(lengths[i]), static_cast<double>(topSpeeds[i]),
                static_cast<double>(powers[i]), static_cast<double>(turningCircles[i]));
  return buf;
}

void BusFigures::onFrame() { setText(figuresText, card(store().getInt(keys::CarID))); }

}  // namespace bus
