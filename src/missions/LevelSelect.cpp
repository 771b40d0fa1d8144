/*
 * Fills the level list from the store and starts a level in two steps. SelectLevel remembers an
 * unlocked level and opens the dialog; SelectLevelNow then stores that level and loads the scene.
 */
#include "missions/LevelSelect.h"

#include <algorithm>

#include "menus/PauseMen.h"
#include "missions/LevelClock.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Services.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"

namespace bus {

namespace {
void showAt(const std::vector<Ref<GameObject>>& list, std::size_t i, bool on) {
  // The lists may be shorter than bestTime, whose size sets the loop in onBegin.
  if (i >= list.size()) return;
  if (GameObject* o = list[i].get()) o->setActive(on);
}
}  // namespace

void LevelSelect::describe(ClassBuilder<LevelSelect>& c) {
  c.field("Locks", &LevelSelect::Locks)
      .field("temp", &LevelSelect::temp)
      .field("currentMenu", &LevelSelect::currentMenu)
      .field("nextMenu", &LevelSelect::nextMenu)
      .field("star1Level", &LevelSelect::star1Level)
      .field("star2Level", &LevelSelect::star2Level)
      .field("star3Level", &LevelSelect::star3Level)
      .field("bestTime", &LevelSelect::bestTime)
      .field("selectDialog", &LevelSelect::selectDialog)
      .field("loading", &LevelSelect::loading)
      .field("inGarage", &LevelSelect::inGarage)
      .field("levelName", &LevelSelect::levelName)
      .field("tempID", &LevelSelect::tempID)
      .op("SelectLevel", &LevelSelect::SelectLevel)
      .op("SelectLevelNow", &LevelSelect::SelectLevelNow);
}

void LevelSelect::onBegin() {
  const KeyValueStore& s = store();
  temp = s.getInt(keys::LevelNum);
  // A negative stored count becomes 0 first, since the cast to an unsigned type would make it huge
  // and hide every lock.
  const std::size_t unlocked = static_cast<std::size_t>(std::max(temp, 0));
  for (std::size_t i = 0; i < std::min(unlocked, Locks.size()); ++i) showAt(Locks, i, false);
  for (std::size_t i = 0; i < bestTime.size(); ++i) {
    const int level = static_cast<int>(i);
    if (Text* label = bestTime[i].get())
      label->text = formatClock(s.getFloat(keys::compose(keys::Minutes, level)),
                                s.getFloat(keys::compose(keys::Seconds, level)));
    const int stars = s.getInt(keys::compose(keys::Star, level));
    // A count outside 0 to 3 leaves this level's stars as the scene set them.
    if (stars < 0 || stars > 3) continue;
    showAt(star1Level, i, stars >= 1);
    showAt(star2Level, i, stars >= 2);
    showAt(star3Level, i, stars >= 3);
  }
}

void LevelSelect::SelectLevel(int id) {
  // Ids start at 0: with three levels unlocked, 2 is accepted and 3 is refused.
  if (id >= temp) return;
  tempID = id;
  setActive(selectDialog, true);
}

void LevelSelect::SelectLevelNow() {
  setActive(loading, true);
  // Chosen from the pause menu: resuming it puts the game back to normal speed.
  if (!inGarage)
    if (PauseMen* pause = gameObject().getComponentInParent<PauseMen>()) pause->Resume();
  // Stored before the load, because LevelLoader reads it to pick the layout when the scene begins.
  store().setInt(keys::LevelID, tempID);
  scenes().loadScene(inGarage ? levelName : scenes().activeSceneName());
}

}  // namespace bus
