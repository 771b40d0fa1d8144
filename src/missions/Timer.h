#pragma once
// Timer: the time since the level began, as minutes, seconds and hundredths. It stops where the
// level ends, finished or failed, so that the finish menu shows how long the parking took.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;
class ParkingManager;

class Timer : public SceneComponent {
 public:
  Ref<Text> timerLabel;
  /// Seconds since begin.
  float timecount = 0;
  float time = 0;
  /// Game-clock seconds at begin.
  float starttime = 0;
  int fraction = 0;
  int minutes = 0;
  int seconds = 0;

  void onBegin() override;
  void onFrame() override;

  static void describe(ClassBuilder<Timer>& c);

 private:
  Ref<ParkingManager> level_;
  bool sawLevel_ = false;
};

}  // namespace bus
