/*
 * Prepares the store when the component is created and then watches the keyboard each frame. The
 * store is seeded once, guarded by the FirstRun flag, while the resolution is applied on every
 * creation. The button operations hand their work to the shared helpers in buttons, passing along
 * this component or its Loading object where the helper needs them.
 */
#include "state/MainUtility.h"

#include "platform/ButtonActions.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/Services.h"
#include "state/StoredKeys.h"

namespace bus {

void MainUtility::describe(ClassBuilder<MainUtility>& c) {
  c.field("Loading", &MainUtility::Loading)
      .field("exitMenu", &MainUtility::exitMenu)
      .field("startingScore", &MainUtility::startingScore)
      .field("xx", &MainUtility::xx)
      .field("yy", &MainUtility::yy)
      .op("Exit", &MainUtility::Exit)
      .op("SetTrue", &MainUtility::SetTrue)
      .op("SetFalse", &MainUtility::SetFalse)
      .op("ToggleObject", &MainUtility::ToggleObject)
      .op("LoadLevel", &MainUtility::LoadLevel)
      .op("OpenURL", &MainUtility::OpenURL);
}

void MainUtility::onCreate() {
  // Stands before the first-run check, so that later starts get the resolution too.
  app().setResolution(xx, yy, true);
  KeyValueStore& s = store();
  // Everything below overwrites stored values, including money and level progress, so it must not
  // run again on a store that already carries the flag.
  if (s.getInt(keys::FirstRun) == keys::kYes) return;
  s.setInt(keys::FirstRun, keys::kYes);
  s.setInt(keys::LevelNum, 1);
  s.setInt(keys::AmbientSound, keys::kYes);
  s.setInt(keys::Sea, keys::kYes);
  s.setInt(keys::compose(keys::Car, 0), keys::kYes);
  s.setInt(keys::compose(keys::CarColor, 0), 0);
  s.setInt(keys::compose(keys::CarColor, 1), keys::kYes);
  s.setInt(keys::Money, startingScore);
  s.setInt(keys::LevelXP, 1);
  // The first rim, spoiler and mirror of the first ten vehicles come free.
  for (int v = 0; v <= 9; ++v) {
    // The keys put the vehicle first and the item last: for v = 2 this writes "2Ring0",
    // "2Spoiler0" and "2Mirror0".
    s.setInt(keys::compose(v, "Ring", 0), keys::kYes);
    s.setInt(keys::compose(v, "Spoiler", 0), keys::kYes);
    s.setInt(keys::compose(v, "Mirror", 0), keys::kYes);
  }
}

void MainUtility::onFrame() {
  const Input& in = input();
  if (in.getKeyDown(Key::Escape)) ToggleObject(exitMenu.get());
  if (in.getKeyDown(Key::H)) {
    // This removes the FirstRun flag as well, so the next onCreate fills in the starting values
    // again.
    store().deleteAll();
    log().debug("All stored keys deleted");
  }
  if (in.getKeyDown(Key::E)) store().setInt(keys::Money, store().getInt(keys::Money) + 14000);
}

void MainUtility::Exit() { buttons::quit(*this); }
void MainUtility::SetTrue(GameObject* target) { buttons::setTrue(target); }
void MainUtility::SetFalse(GameObject* target) { buttons::setFalse(target); }
void MainUtility::ToggleObject(GameObject* target) { buttons::toggle(target); }
void MainUtility::LoadLevel(std::string name) { buttons::loadLevelAsync(*this, name, Loading.get()); }
void MainUtility::OpenURL(std::string val) { buttons::openUrl(*this, val); }

}  // namespace bus
