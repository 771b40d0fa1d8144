#include "garage/profilimage.h"

#include "garage/PictureFiles.h"
#include "garage/nama.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Services.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RawImage.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"

namespace bus {

void profilimage::describe(ClassBuilder<profilimage>& c) {
  c.field("maxsize", &profilimage::maxsize)
      .field("profil", &profilimage::profil)
      .field("profil2", &profilimage::profil2)
      .field("inputtext", &profilimage::inputtext)
      .field("nama", &profilimage::nama)
      .field("name", &profilimage::name)
      .field("avatars", &profilimage::avatars)
      .field("avatarPath", &profilimage::avatarPath)
      .op("save", &profilimage::save)
      .op("pickprofilimage", &profilimage::pickprofilimage);
}

void profilimage::onBegin() {
  name = store().getString(keys::ProfileName);
  startRoutine(showAvatar());
}

// The same choice as the profile screen's: a built-in avatar by number, or for number 0 the first
// picture in the avatar folder, else built-in avatar 0, which that screen shows for it.
TimedRoutine profilimage::showAvatar() {
  int id = store().getInt(keys::AvatarID);
  auto builtIn = [this](int i) {
    return i >= 0 && i < static_cast<int>(avatars.size()) ? avatars[static_cast<std::size_t>(i)] : nullptr;
  };
  if (id != 0) {
    show(builtIn(id));
    co_return;
  }
  App& a = app();
  std::vector<std::string> files = a.folderExists(avatarPath) ? a.listFiles(avatarPath) : std::vector<std::string>{};
  if (files.empty()) {
    show(builtIn(0));
    co_return;
  }
  std::string file = files.front();
  auto request = requestPicture(a, file);
  while (!request->isDone) co_await nextFrame();
  auto picture = pictureOf(log(), *request, file);
  show(picture ? picture : builtIn(0));
}

void profilimage::show(const std::shared_ptr<Texture>& picture) {
  if (!picture) return;
  for (const Ref<RawImage>* target : {&profil, &profil2})
    if (RawImage* image = target->get()) image->texture = picture;
}

void profilimage::save() {
  Text* shown = nama.get();
  InputField* typed = inputtext.get();
  if (!shown || !typed) return;
  shown->text = typed->text;
  name = shown->text;
  store().setString(keys::ProfileName, name);
  // The customisation menu shows the name too; it would keep the old one until the next visit.
  if (auto* names = gameObject().getComponent<bus::nama>()) names->show();
}

}  // namespace bus
