#pragma once
// MenuCamera: a menu camera that takes itself out of garage scenes.

#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class MenuCamera : public SceneComponent {
 public:
  void onBegin() override;

  static void describe(ClassBuilder<MenuCamera>&) {}
};

}  // namespace bus
