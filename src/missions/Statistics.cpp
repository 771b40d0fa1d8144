/*
 * Fills the statistics labels and the experience bar from the stored counters. The panel only
 * reads the store; it is filled at begin and again each time LoadState, which is also a bindable
 * operation, is called.
 */
#include "missions/Statistics.h"

#include <string>

#include "missions/LevelClock.h"
#include "platform/KeyValueStore.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"

namespace bus {

void Statistics::describe(ClassBuilder<Statistics>& c) {
  c.field("TotalPassed", &Statistics::TotalPassed)
      .field("TotalFailed", &Statistics::TotalFailed)
      .field("PassedLevels", &Statistics::PassedLevels)
      .field("TotalCollisions", &Statistics::TotalCollisions)
      .field("TotalScores", &Statistics::TotalScores)
      .field("levelXpTXT", &Statistics::levelXpTXT)
      .field("levelXP", &Statistics::levelXP)
      .op("LoadState", &Statistics::LoadState);
}

void Statistics::LoadState() {
  const KeyValueStore& s = store();
  setText(TotalPassed, std::to_string(s.getInt(keys::TotalPassed)));
  setText(TotalFailed, std::to_string(s.getInt(keys::TotalFailed)));
  setText(PassedLevels, std::to_string(s.getInt(keys::PassedLevels)));
  setText(TotalCollisions, std::to_string(s.getInt(keys::TotalCollisions)));
  // The balance the player earns and spends: nothing in the game fills the old "Coins" key.
  setText(TotalScores, std::to_string(s.getInt(keys::Money)) + " $");
  // The bar's maximum limits the label as well, since the label prints the clamped value: with a
  // maximum of 100, a stored 250 shows as 100 and a negative value as 0. Without a bar the label
  // keeps its old text.
  Slider* bar = levelXP.get();
  if (!bar) return;
  bar->value = Clamp(static_cast<float>(s.getInt(keys::LevelXP)), 0.0f, bar->maxValue);
  setText(levelXpTXT, plainNumber(bar->value));
}

}  // namespace bus
