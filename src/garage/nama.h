#pragma once
// nama: shows the stored profile name in two texts.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;

class nama : public SceneComponent {
 public:
  Ref<Text> tek;
  Ref<Text> tek2;

  void onBegin() override;
  /// Both texts := the stored profile name.
  void show();

  static void describe(ClassBuilder<nama>& c);
};

}  // namespace bus
