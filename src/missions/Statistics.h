#pragma once
// Statistics: the statistics panel: levels passed, failed and unlocked, collisions, balance and
// experience.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;
class Slider;

class Statistics : public SceneComponent {
 public:
  Ref<Text> TotalPassed;
  Ref<Text> TotalFailed;
  Ref<Text> PassedLevels;
  Ref<Text> TotalCollisions;
  Ref<Text> TotalScores;
  Ref<Text> levelXpTXT;
  /// Experience bar; its maximum is set in the scene.
  Ref<Slider> levelXP;

  void onBegin() override { LoadState(); }
  void LoadState();

  static void describe(ClassBuilder<Statistics>& c);
};

}  // namespace bus
