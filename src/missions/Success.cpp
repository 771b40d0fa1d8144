/*
 * Runs the buttons of the end-of-level menus. The three ways out share one order: loading text
 * first, then the scene request, then the ad request. The helper button instead works on the
 * referee, which is found by tag after begin.
 */
#include "missions/Success.h"

#include "ads/AdManager1.h"
#include "missions/ParkingManager.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"

namespace bus {

void Success::describe(ClassBuilder<Success>& c) {
  c.field("LoadingTXT", &Success::LoadingTXT)
      .field("manager", &Success::manager)
      .field("garageName", &Success::garageName)
      .op("Continue", &Success::Continue)
      .op("Retry", &Success::Retry)
      .op("Exit", &Success::Exit)
      .op("ActiveHelper", &Success::ActiveHelper);
}

void Success::onBegin() { startRoutine("begin", begin()); }

// Waits out the first frame before the lookup. The result replaces a manager bound in the scene,
// even with null when no object has the tag.
TimedRoutine Success::begin() {
  co_await endOfFrame();
  GameObject* referee = scene().findWithTag("Manager");
  manager = referee ? referee->getComponent<ParkingManager>() : nullptr;
}

void Success::showLoading() { setText(LoadingTXT, "Loading..."); }

void Success::askForInterstitial() {
  if (AdManager1* ads = AdManager1::instance(services())) ads->showInterstitial();
}

// Each way out also asks the ad manager for an interstitial.
void Success::Continue() {
  showLoading();
  // Continue reloads the same scene as Retry does, so the raised LevelID is all that sets the two
  // apart; it is stored before the load is requested.
  store().setInt(keys::LevelID, store().getInt(keys::LevelID) + 1);
  scenes().loadScene(scenes().activeSceneName());
  askForInterstitial();
}

void Success::Retry() {
  showLoading();
  scenes().loadScene(scenes().activeSceneName());
  askForInterstitial();
}

void Success::Exit() {
  showLoading();
  scenes().loadScene(garageName);
  askForInterstitial();
}

void Success::ActiveHelper() {
  ParkingManager* m = manager.get();
  if (!m) return;
  if (GameObject* helper = m->Helper.get()) helper->setActive(!helper->activeSelf());
}

}  // namespace bus
