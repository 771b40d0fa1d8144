#pragma once
// MainMenu: menu buttons that load a scene behind the loading screen, or quit.

#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class MainMenu : public SceneComponent {
 public:
  /// The loading screen, shown while the next scene loads.
  Ref<GameObject> Loading;

  void LoadLevel(std::string name);
  void Exit();

  static void describe(ClassBuilder<MainMenu>& c);
};

}  // namespace bus
