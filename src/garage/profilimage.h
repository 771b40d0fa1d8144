#pragma once
// profilimage: edits and stores the profile name shown in the garage.

#include <string>

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class RawImage;
class InputField;
class Text;

class profilimage : public SceneComponent {
 public:
  /// Not read.
  int maxsize = 0;
  /// Not read.
  Ref<RawImage> profil;
  Ref<RawImage> profil2;
  Ref<InputField> inputtext;
  /// The profile name shown.
  Ref<Text> nama;
  /// The profile name last read or saved.
  std::string name;

  void onBegin() override;

  void save();
  void pickprofilimage() {}

  static void describe(ClassBuilder<profilimage>& c);
};

}  // namespace bus
