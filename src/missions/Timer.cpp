/*
 * Shows the time since begin, worked out anew each frame from the game clock rather than summed
 * up, so frame steps add no error. Once the referee has been seen, its end stops the updates and
 * the label keeps the last time written.
 */
#include "missions/Timer.h"

#include <cmath>
#include <cstdio>

#include "missions/ParkingManager.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/widgets/Text.h"

namespace bus {

void Timer::describe(ClassBuilder<Timer>& c) {
  c.field("timerLabel", &Timer::timerLabel)
      .field("timecount", &Timer::timecount)
      .field("time", &Timer::time)
      .field("starttime", &Timer::starttime)
      .field("fraction", &Timer::fraction)
      .field("minutes", &Timer::minutes)
      .field("seconds", &Timer::seconds);
}

// The qualified call is needed because the float field time hides the inherited time().
void Timer::onBegin() { starttime = static_cast<float>(SceneComponent::time().time); }

void Timer::onFrame() {
  // The referee is looked up until seen: the layout that carries it may be shown after this begins.
  if (!sawLevel_)
    if (GameObject* o = scene().findWithTag("Manager"))
      if (auto* m = o->getComponent<ParkingManager>()) {
        level_ = *m;
        sawLevel_ = true;
      }
  if (sawLevel_ && !levelRuns(level_.get())) return;
  timecount = static_cast<float>(SceneComponent::time().time) - starttime;
  // Splits the total for display: 75.5 seconds gives 1 minute, 15 seconds and 50 hundredths, shown
  // as "01 : 15 : 50".
  minutes = static_cast<int>(std::floor(timecount / 60));
  seconds = static_cast<int>(std::floor(std::fmod(timecount, 60.0f)));
  fraction = static_cast<int>(std::floor(std::fmod(timecount * 100, 100.0f)));
  Text* label = timerLabel.get();
  if (!label) return;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d : %02d : %02d", minutes, seconds, fraction);
  label->text = buf;
}

}  // namespace bus
