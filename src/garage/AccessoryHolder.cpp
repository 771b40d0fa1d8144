/*
 * Shows a bus model's accessories by switching their objects on and off. onBegin reads the fitted
 * number from the store and hands it to setItem, the same method the garage's selection list calls
 * for a touched item.
 */
#include "garage/AccessoryHolder.h"

#include "platform/KeyValueStore.h"
#include "state/StoredKeys.h"

namespace bus {

template <ItemType K>
void AccessoryHolder<K>::onBegin() {
  int fitted = store().getInt(keys::compose(carID, kind().selected));
  // Rims hide only their first six groups here: groups 6 to 10 stay as the model has them.
  for (int k = 0; k < kind().groupsHidden; ++k) setItem(k, false);
  setItem(fitted, true);
}

template <ItemType K>
void AccessoryHolder<K>::setItem(int id, bool state) {
  // A grouped kind changes only the group named, so callers hide the other groups first; an id
  // without a list changes nothing.
  if (kind().grouped()) {
    if (ObjectList* group = this->slots(id))
      for (const Ref<GameObject>& o : *group) setActive(o, state);
    return;
  }
  // Never null: slotLists() gives an ungrouped kind one list, number 0.
  ObjectList& items = *this->slots(0);
  for (const Ref<GameObject>& o : items) setActive(o, false);
  // With 4 items, id 4 or -1 leaves all of them hidden.
  if (id >= 0 && id < static_cast<int>(items.size())) setActive(items[id], state);
}

// The member bodies are in this source only, so a kind without a line here would fail to link.
template class AccessoryHolder<ItemType::Ring>;
template class AccessoryHolder<ItemType::Mirror>;
template class AccessoryHolder<ItemType::Spoiler>;
template class AccessoryHolder<ItemType::Tires>;
template class AccessoryHolder<ItemType::Wing>;
template class AccessoryHolder<ItemType::tameng>;
template class AccessoryHolder<ItemType::paket>;
template class AccessoryHolder<ItemType::kepet>;
template class AccessoryHolder<ItemType::spion>;
template class AccessoryHolder<ItemType::boneka>;

}  // namespace bus
