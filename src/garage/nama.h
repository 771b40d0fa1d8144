#pragma once
// nama: shows the stored profile name in two texts; with no name stored, the texts keep what the
// scene gives them (a plate's default lettering).

#include <string>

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
  /// Both texts := the stored profile name, or their scene texts when it is empty.
  void show();

  static void describe(ClassBuilder<nama>& c);

 private:
  std::string default1_, default2_;
};

}  // namespace bus
