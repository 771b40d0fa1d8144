#pragma once
// LevelSelect: the parking level list, in the garage or in a level's pause menu. It shows which
// levels are unlocked with their best remaining times and stars, and starts the chosen one.

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;

class LevelSelect : public SceneComponent {
 public:
  /// Lock overlay per level.
  std::vector<Ref<GameObject>> Locks;
  /// Unlocked levels, read at begin.
  int temp = 0;
  Ref<GameObject> currentMenu;
  Ref<GameObject> nextMenu;
  /// First, second and third star per level.
  std::vector<Ref<GameObject>> star1Level;
  std::vector<Ref<GameObject>> star2Level;
  std::vector<Ref<GameObject>> star3Level;
  /// Best-time label per level; as many levels are listed.
  std::vector<Ref<Text>> bestTime;
  /// Asks to confirm an unlocked level.
  Ref<GameObject> selectDialog;
  Ref<GameObject> loading;
  /// True in the garage, false in a level's pause menu.
  bool inGarage = false;
  /// The level scene, loaded from the garage.
  std::string levelName = "Day_Car";
  /// The level chosen last.
  int tempID = 0;

  void onBegin() override;
  void SelectLevel(int id);
  void SelectLevelNow();

  static void describe(ClassBuilder<LevelSelect>& c);
};

}  // namespace bus
