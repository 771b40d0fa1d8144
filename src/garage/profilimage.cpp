#include "garage/profilimage.h"

#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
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
      .op("save", &profilimage::save)
      .op("pickprofilimage", &profilimage::pickprofilimage);
}

void profilimage::onBegin() { name = store().getString(keys::ProfileName); }

void profilimage::save() {
  Text* shown = nama.get();
  InputField* typed = inputtext.get();
  if (!shown || !typed) return;
  shown->text = typed->text;
  name = shown->text;
  store().setString(keys::ProfileName, name);
}

}  // namespace bus
