#pragma once
// MainUtility: fills in the first-run values of the store, sets the screen resolution, handles the
// debug keys and offers small utility operations to buttons.

#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class MainUtility : public SceneComponent {
 public:
  /// Loading indicator, shown by LoadLevel.
  Ref<GameObject> Loading;
  /// Exit dialog, toggled by Escape.
  Ref<GameObject> exitMenu;
  /// Money granted at first run, in rupiah.
  int startingScore = 1400;
  /// Screen size set at creation, in pixels.
  int xx = 1280;
  int yy = 720;

  void onCreate() override;
  void onFrame() override;

  void Exit();
  void SetTrue(GameObject* target);
  void SetFalse(GameObject* target);
  void ToggleObject(GameObject* target);
  void LoadLevel(std::string name);
  void OpenURL(std::string val);

  static void describe(ClassBuilder<MainUtility>& c);
};

}  // namespace bus
