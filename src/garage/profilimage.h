#pragma once
// profilimage: edits and stores the profile name shown in the garage, and shows the avatar chosen on
// the profile screen in the garage's two small pictures.

#include <memory>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneComponent.h"
#include "platform/assets/Texture.h"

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
  /// The small avatar pictures.
  Ref<RawImage> profil;
  Ref<RawImage> profil2;
  Ref<InputField> inputtext;
  /// The profile name shown.
  Ref<Text> nama;
  /// The profile name last read or saved.
  std::string name;
  /// The profile screen's built-in avatars by number, in its order.
  std::vector<std::shared_ptr<Texture>> avatars;
  /// The folder of the player's own avatar picture (avatar number 0).
  std::string avatarPath = "/mnt/sdcard/Trevalon/Avatar/";

  void onBegin() override;

  void save();
  void pickprofilimage() {}

  static void describe(ClassBuilder<profilimage>& c);

 private:
  TimedRoutine showAvatar();
  void show(const std::shared_ptr<Texture>& picture);
};

}  // namespace bus
