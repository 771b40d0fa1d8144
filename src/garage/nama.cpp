/*
 * Fills two texts from the stored profile name, falling back to the lettering each had at scene
 * start.
 */
#include "garage/nama.h"

#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"

namespace bus {

void nama::describe(ClassBuilder<nama>& c) { c.field("tek", &nama::tek).field("tek2", &nama::tek2); }

// The defaults must be copied before show runs, because show overwrites both texts.
void nama::onBegin() {
  if (Text* t = tek.get()) default1_ = t->text;
  if (Text* t = tek2.get()) default2_ = t->text;
  show();
}

void nama::show() {
  std::string name = store().getString(keys::ProfileName);
  setText(tek, name.empty() ? default1_ : name);
  setText(tek2, name.empty() ? default2_ : name);
}

}  // namespace bus
