/*
 * Carries out the common button actions through the services of the calling component, so the
 * functions keep no state of their own.
 */
#include "platform/ButtonActions.h"

#include "platform/GameObject.h"
#include "platform/SceneComponent.h"
#include "platform/Services.h"

namespace bus::buttons {

void quit(SceneComponent& from) { from.app().quit(); }

void setTrue(GameObject* target) {
  if (target) target->setActive(true);
}

void setFalse(GameObject* target) {
  if (target) target->setActive(false);
}

void toggle(GameObject* target) {
  if (target) target->setActive(!target->activeSelf());
}

void loadLevelAsync(SceneComponent& from, std::string_view scene, GameObject* loading) {
  // Goes through setTrue, so a null loading object is skipped; it is shown first, to be up while
  // the scene loads in the background.
  setTrue(loading);
  from.scenes().loadSceneAsync(scene);
}

void loadLevel(SceneComponent& from, std::string_view scene, GameObject* loading) {
  setTrue(loading);
  from.scenes().loadScene(scene);
}

void openUrl(SceneComponent& from, std::string_view url) { from.app().openUrl(url); }

}  // namespace bus::buttons
