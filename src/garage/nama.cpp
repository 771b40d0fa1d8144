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
  setText(tek, name);
  setText(tek2, name);
}

}  // namespace bus
