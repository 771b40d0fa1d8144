/*
 * Runs the profile form on top of the key-value store. At start a routine fills the inputs from
 * stored values and shows the avatar, either a built-in one by number or the first picture in the
 * player's folder. SubmitPlayer checks the inputs, stores them and leaves through LoadLevel, which
 * also records that the form is done. The routine reads that mark at the next start and goes on to
 * the garage. The remaining operations forward to the shared button actions.
 */
#include "garage/Submit.h"

#include <charconv>

#include "garage/PictureFiles.h"
#include "platform/ButtonActions.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Services.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"

namespace bus {

// Trims blanks, drops one leading plus and requires the rest to be a number to its very end. " +12
// " has b = 1 and e = 4, the plus is stepped over and out becomes 12. `out` is meaningful only
// when true is returned: "12a" fails, yet 12 has already been written to it.
bool parseAge(const std::string& text, int& out) {
  std::size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return false;
  std::size_t e = text.find_last_not_of(" \t\r\n") + 1;
  const char* first = text.data() + b;
  const char* last = text.data() + e;
  // from_chars reads a minus sign only.
  bool plus = *first == '+';
  if (plus) ++first;
  // A lone "+" leaves nothing to read. The digit test after a plus refuses "+-5", which from_chars
  // would otherwise accept as -5.
  if (first == last || (plus && (*first < '0' || *first > '9'))) return false;
  auto [p, ec] = std::from_chars(first, last, out);
  // The error code catches values too large for an int; the pointer test catches trailing
  // characters.
  return ec == std::errc() && p == last;
}

void Submit::describe(ClassBuilder<Submit>& c) {
  c.field("Loading", &Submit::Loading)
      .field("avatarImage", &Submit::avatarImage)
      .field("avatars", &Submit::avatars)
      .field("nameInput", &Submit::nameInput)
      .field("ageInput", &Submit::ageInput)
      .field("carInput", &Submit::carInput)
      .field("statusTXT", &Submit::statusTXT)
      .field("garageSceneName", &Submit::garageSceneName)
      .field("avatarPath", &Submit::avatarPath)
      .field("avatarPathInEditor", &Submit::avatarPathInEditor)
      .field("skipButton", &Submit::skipButton)
      .op("SubmitPlayer", &Submit::SubmitPlayer)
      .op("SelectAvatar", &Submit::SelectAvatar)
      .op("LoadLevel", &Submit::LoadLevel)
      .op("Exit", &Submit::Exit)
      .op("SetTrue", &Submit::SetTrue)
      .op("SetFalse", &Submit::SetFalse)
      .op("ToggleObject", &Submit::ToggleObject)
      .op("OpenURL", &Submit::OpenURL);
}

void Submit::onBegin() { startRoutine(begin()); }

// LoadLevel does not end the routine, so the fields and avatar are still filled in while the
// garage is being loaded.
TimedRoutine Submit::begin() {
  KeyValueStore& s = store();
  if (s.getInt(keys::StartMenu) == keys::kYes)
    LoadLevel(garageSceneName);
  else
    SetFalse(skipButton.get());
  if (InputField* name = nameInput.get()) name->text = s.getString(keys::PlayerName);
  if (InputField* age = ageInput.get()) age->text = std::to_string(s.getInt(keys::PlayerAge));
  if (Dropdown* car = carInput.get()) car->setValue(s.getInt(keys::PlayerCar), false);

  // Number 0 stands for the player's own picture, so only another number takes the built-in path
  // and leaves the folder untouched.
  if (int avatar = s.getInt(keys::AvatarID); avatar != 0) {
    showAvatar(avatar);
    co_await endOfFrame();
    co_return;
  }
  App& a = app();
  // A folder created here holds no pictures yet, so the routine ends below with the images as they
  // were.
  if (!a.folderExists(avatarPath)) a.createFolder(avatarPath);
  std::vector<std::string> files = a.listFiles(avatarPath);
  if (files.empty()) {
    co_await endOfFrame();
    co_return;
  }
  std::string file = files.front();
  auto request = requestPicture(a, file);
  while (!request->isDone) co_await nextFrame();
  if (auto texture = pictureOf(log(), *request, file))
    for (const Ref<Image>& entry : avatarImage)
      if (Image* image = entry.get()) image->sprite = Sprite::covering(texture);
  co_await endOfFrame();
}

// Every image that shows the player shows the same avatar, as the own picture does; showing a
// built-in one only in the main image left the small one on the old face.
void Submit::showAvatar(int index) {
  // A stored number beyond the list leaves the images unchanged.
  if (index < 0 || index >= static_cast<int>(avatars.size())) return;
  for (const Ref<Image>& entry : avatarImage)
    if (Image* image = entry.get()) image->sprite = avatars[static_cast<std::size_t>(index)];
}

// Nothing is stored until both texts pass, so a refused form leaves the earlier profile intact. An
// empty field or an age of 0 shows the message.
void Submit::SubmitPlayer() {
  InputField* name = nameInput.get();
  InputField* age = ageInput.get();
  if (!name || !age) return;
  int years = 0;
  bool refused = name->text.empty() || age->text.empty();
  if (!refused) {
    // A text that is no whole number is dropped without a word.
    if (!parseAge(age->text, years)) return;
    refused = years == 0;
  }
  if (refused) {
    if (Text* status = statusTXT.get()) {
      // The status object starts hidden, so it must be activated for the text to be seen.
      status->gameObject().setActive(true);
      status->text = "Please fill informations or skip";
    }
    return;
  }
  KeyValueStore& s = store();
  s.setString(keys::PlayerName, name->text);
  s.setInt(keys::PlayerAge, years);
  Dropdown* car = carInput.get();
  s.setInt(keys::PlayerCar, car ? car->value : 0);
  s.setInt(keys::StartMenu, keys::kYes);
  LoadLevel(garageSceneName);
}

void Submit::SelectAvatar(int index) {
  store().setInt(keys::AvatarID, index);
  showAvatar(index);
}

void Submit::LoadLevel(std::string name) {
  // Set here as well as in SubmitPlayer, so a skip that comes straight to this method also counts
  // as done at the next start.
  store().setInt(keys::StartMenu, keys::kYes);
  buttons::loadLevelAsync(*this, name, Loading.get());
}

void Submit::Exit() { buttons::quit(*this); }
void Submit::SetTrue(GameObject* target) { buttons::setTrue(target); }
void Submit::SetFalse(GameObject* target) { buttons::setFalse(target); }
void Submit::ToggleObject(GameObject* target) { buttons::toggle(target); }
void Submit::OpenURL(std::string val) { buttons::openUrl(*this, val); }

}  // namespace bus
