#include "garage/nama.h"

#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"

namespace bus {

void nama::describe(ClassBuilder<nama>& c) { c.field("tek", &nama::tek).field("tek2", &nama::tek2); }

void nama::onBegin() { show(); }

void nama::show() {
  std::string name = store().getString(keys::ProfileName);
  if (Text* t = tek.get()) t->text = name;
  if (Text* t = tek2.get()) t->text = name;
}

}  // namespace bus
