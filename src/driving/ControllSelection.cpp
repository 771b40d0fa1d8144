/*
 * Writes the picked scheme number to the key-value store, from which InputSystem reads it again as
 * it runs.
 */
#include "driving/ControllSelection.h"

#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "state/StoredKeys.h"

namespace bus {

void ControllSelection::describe(ClassBuilder<ControllSelection>& c) {
  c.op("SelectControl", &ControllSelection::SelectControl);
}

void ControllSelection::SelectControl(int id) { store().setInt(keys::ControlType, id); }

}  // namespace bus
