#pragma once
// PauseMen: the driving scene's pause menu. A start fade first, during which the game cannot be
// paused; then pause (also on Escape), resume, retry and back to the garage, all through the time
// scale. It sits on the object of the scene's InputSystem, whose control type says whether the
// on-screen controls come back on resume.

#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;

class PauseMen : public SceneComponent {
 public:
  Ref<GameObject> PauseMenu;
  /// The on-screen driving controls.
  Ref<GameObject> mobileControlls;
  /// Shown when the scene starts, for fadeTime.
  Ref<GameObject> startFade;
  /// Says "Please Wait..." while a scene loads.
  Ref<Text> LoadingText;
  /// Scene that Exit goes back to.
  std::string garageName = "Garage";
  /// Seconds the start fade stays.
  float fadeTime = 3;
  /// Set when the start fade ends; the game can be paused only from then on.
  bool started = false;

  void onCreate() override;
  void onBegin() override;
  void onFrame() override;

  void Pause();
  void Resume();
  void Retry();
  void Exit();
  void SetTrue(GameObject* target);
  void SetFalse(GameObject* target);

  static void describe(ClassBuilder<PauseMen>& c);

 private:
  TimedRoutine fade();
  void showLoadingText();

  /// The controls were already hidden when the game was paused (a result or refuel panel took
  /// them), so resuming must not bring them back over it.
  bool controlsHiddenAtPause_ = false;
};

}  // namespace bus
