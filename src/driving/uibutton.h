#pragma once
// uibutton: fades a group of on-screen buttons out and back in at the player's request.

#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Image;

class uibutton : public SceneComponent {
 public:
  /// Colour of the faded buttons.
  Rgba transparant;
  /// Colour of the shown buttons.
  Rgba standart;
  std::vector<Ref<Image>> button;
  bool _switch = false;

  void onFrame() override;

  void switc() { _switch = !_switch; }

  static void describe(ClassBuilder<uibutton>& c);
};

}  // namespace bus
