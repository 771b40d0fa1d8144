#pragma once
// TimeDown: a stand-alone minutes-and-seconds countdown on the level manager's object; the level
// fails when it runs out. It stops with the level, finished or failed.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;
class ParkingManager;

class TimeDown : public SceneComponent {
 public:
  Ref<Text> _text;
  /// Time left: seconds, then whole minutes.
  float seconds = 59.0f;
  float minutes = 0;

  void onFrame() override;

  static void describe(ClassBuilder<TimeDown>& c);

 private:
  bool ranOut_ = false;
  Ref<ParkingManager> level_;
  bool sawLevel_ = false;
};

}  // namespace bus
