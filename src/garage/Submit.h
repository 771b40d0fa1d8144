#pragma once
// Submit: the profile screen. Asks for the player's name, age and vehicle and an avatar, once: after
// a submit or a skip every later start forwards straight to the garage.

#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneComponent.h"
#include "platform/assets/Sprite.h"

namespace bus {

template <class T>
class ClassBuilder;
class Image;
class InputField;
class Dropdown;
class Text;

class Submit : public SceneComponent {
 public:
  Ref<GameObject> Loading;
  /// Every image that shows the avatar; entry 0 is the main one.
  std::vector<Ref<Image>> avatarImage;
  /// Built-in avatars by number; number 0 is the player's own picture.
  std::vector<std::shared_ptr<Sprite>> avatars;
  Ref<InputField> nameInput;
  Ref<InputField> ageInput;
  Ref<Dropdown> carInput;
  /// Hidden until a message is shown.
  Ref<Text> statusTXT;
  std::string garageSceneName = "Garage";
  /// Folder of the player's own avatar picture on the device.
  std::string avatarPath = "/mnt/sdcard/Trevalon/Avatar/";
  /// Kept for the desktop; nothing reads it.
  std::string avatarPathInEditor = "C:/Avatar/";
  Ref<GameObject> skipButton;

  void onBegin() override;

  void SubmitPlayer();
  void SelectAvatar(int index);
  void LoadLevel(std::string name);
  void Exit();
  void SetTrue(GameObject* target);
  void SetFalse(GameObject* target);
  void ToggleObject(GameObject* target);
  void OpenURL(std::string val);

  static void describe(ClassBuilder<Submit>& c);

 private:
  TimedRoutine begin();
  void showAvatar(int index);
};

/// The whole-number reading of an age text: optional blanks and sign around decimal digits, within
/// 32 bits. False for anything else.
bool parseAge(const std::string& text, int& out);

}  // namespace bus
