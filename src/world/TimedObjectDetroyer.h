#pragma once
// TimedObjectDetroyer: removes its object a while after it starts (copies made at run time).

#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class TimedObjectDetroyer : public SceneComponent {
 public:
  /// Seconds of game time.
  float destroyTime = 3.0f;

  void onBegin() override;

  static void describe(ClassBuilder<TimedObjectDetroyer>& c);

 private:
  TimedRoutine destroyLater();
};

}  // namespace bus
