/*
 * Counts the level's time down each frame, shows it, and tells the referee on the same object when
 * it reaches zero.
 */
#include "missions/TimeDown.h"

#include <cmath>
#include <string>

#include "missions/LevelClock.h"
#include "missions/ParkingManager.h"
#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/widgets/Text.h"

namespace bus {

void TimeDown::describe(ClassBuilder<TimeDown>& c) {
  c.field("_text", &TimeDown::_text)
      .field("seconds", &TimeDown::seconds)
      .field("minutes", &TimeDown::minutes);
}

void TimeDown::onFrame() {
  if (ranOut_) return;
  if (!sawLevel_)
    if (auto* m = getComponent<ParkingManager>()) {
      level_ = *m;
      sawLevel_ = true;
    }
  // sawLevel_ separates a referee never found from one destroyed since: the first lets the
  // countdown run on alone, the second stops it.
  if (sawLevel_ && !levelRuns(level_.get())) return;
  std::string shown;
  if (runCountdown(minutes, seconds, time().deltaTime)) {
    shown = plainNumber(std::floor(minutes)) + ":" + plainNumber(seconds > 0 ? std::floor(seconds) : 0.0f);
  } else {
    seconds = 0;
    minutes = 0;
    shown = "0:00";
  }
  setText(_text, shown);
  if (minutes > 0 || seconds > 0) return;
  // Latches the end, so TimeFailed is called at most once.
  ranOut_ = true;
  if (auto* m = level_.get()) m->TimeFailed();
}

}  // namespace bus
