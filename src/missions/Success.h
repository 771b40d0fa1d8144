#pragma once
// Success: the buttons of the finish and failure menus: next level, retry, back to the garage, and
// the level manager's helper shown or hidden.

#include <string>

#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;
class ParkingManager;

class Success : public SceneComponent {
 public:
  Ref<Text> LoadingTXT;
  /// Found at begin by the tag "Manager".
  Ref<ParkingManager> manager;
  std::string garageName = "Garage";

  void onBegin() override;
  void Continue();
  void Retry();
  void Exit();
  void ActiveHelper();

  static void describe(ClassBuilder<Success>& c);

 private:
  TimedRoutine begin();
  void showLoading();
  void askForInterstitial();
};

}  // namespace bus
