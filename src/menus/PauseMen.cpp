/*
 * Runs the pause menu of a driving scene by switching objects on and off and setting the time
 * scale to 0 or 1. The fade routine sets started at its end, and Pause does nothing before that.
 * Pause also notes whether the driving controls were hidden, which Resume needs to decide if they
 * come back.
 */
#include "menus/PauseMen.h"

#include "driving/InputSystem.h"
#include "platform/ButtonActions.h"
#include "platform/Input.h"
#include "platform/Reflect.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/widgets/Text.h"

namespace bus {

namespace {}  // namespace

void PauseMen::describe(ClassBuilder<PauseMen>& c) {
  c.field("PauseMenu", &PauseMen::PauseMenu)
      .field("mobileControlls", &PauseMen::mobileControlls)
      .field("startFade", &PauseMen::startFade)
      .field("LoadingText", &PauseMen::LoadingText)
      .field("garageName", &PauseMen::garageName)
      .field("fadeTime", &PauseMen::fadeTime)
      .field("started", &PauseMen::started)
      .op("Pause", &PauseMen::Pause)
      .op("Resume", &PauseMen::Resume)
      .op("Retry", &PauseMen::Retry)
      .op("Exit", &PauseMen::Exit)
      .op("SetTrue", &PauseMen::SetTrue)
      .op("SetFalse", &PauseMen::SetFalse);
}

void PauseMen::onCreate() {
  // Only keyboard control hides the on-screen controls here; with no InputSystem on the object
  // they stay as the scene has them.
  const InputSystem* inputSystem = getComponent<InputSystem>();
  if (inputSystem && inputSystem->controllType == InputType::Keyboard) setActive(mobileControlls, false);
  setActive(startFade, true);
}

void PauseMen::onBegin() { startRoutine("fade", fade()); }

TimedRoutine PauseMen::fade() {
  time().timeScale = 1;
  // With the default fadeTime of 3, Pause is refused until this wait is over.
  co_await waitSeconds(fadeTime);
  setActive(startFade, false);
  started = true;
}

void PauseMen::onFrame() {
  if (input().getKeyDown(Key::Escape)) Pause();
}

void PauseMen::Pause() {
  if (!started) return;
  const GameObject* controls = mobileControlls.get();
  // If a panel had already switched the controls off, this is true and Resume leaves them off;
  // with no controls object it is false.
  controlsHiddenAtPause_ = controls && !controls->activeSelf();
  setActive(PauseMenu, true);
  time().timeScale = 0;
}

void PauseMen::Resume() {
  const InputSystem* inputSystem = getComponent<InputSystem>();
  if (inputSystem && inputSystem->controllType == InputType::Mobile && !controlsHiddenAtPause_)
    setActive(mobileControlls, true);
  // The note holds for one pause only; the next Pause takes a new one.
  controlsHiddenAtPause_ = false;
  setActive(PauseMenu, false);
  time().timeScale = 1;
}

void PauseMen::showLoadingText() { setText(LoadingText, "Please Wait..."); }

void PauseMen::Retry() {
  showLoadingText();
  setActive(PauseMenu, false);
  // Pause left the time scale at 0, so it goes back to 1 before the scene is loaded again.
  time().timeScale = 1;
  buttons::loadLevel(*this, scenes().activeSceneName());
}

void PauseMen::Exit() {
  // The text's own object may be inactive, so it is switched on for the message to be seen.
  if (Text* t = LoadingText.get()) t->gameObject().setActive(true);
  time().timeScale = 1;
  showLoadingText();
  buttons::loadLevel(*this, garageName);
}

void PauseMen::SetTrue(GameObject* target) { buttons::setTrue(target); }
void PauseMen::SetFalse(GameObject* target) { buttons::setFalse(target); }

}  // namespace bus
