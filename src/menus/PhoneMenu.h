#pragma once
// PhoneMenu: the buttons of the in-game phone screen.

#include <string>

#include "platform/GameObject.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class PhoneMenu : public SceneComponent {
 public:
  void SetTrue(GameObject* target);
  void SetFalse(GameObject* target);
  void ToggleObject(GameObject* target);
  /// Loads `name` straight away, with no loading screen.
  void LoadLevel(std::string name);

  static void describe(ClassBuilder<PhoneMenu>& c);
};

}  // namespace bus
