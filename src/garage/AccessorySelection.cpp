/*
 * Runs one accessory kind's list in the garage between the shop, which has the prices and lock
 * markers, the holder, which shows items on the bus, and the store, which records ownership.
 * onBegin finds the shop once for the other methods to reuse, while UpdateLocks and selectItem
 * look the holder up again on each call. Touching an item ends in a stored choice when it is
 * owned, or in a purchase request to the shop when it is not.
 */
#include "garage/AccessorySelection.h"

#include "platform/KeyValueStore.h"
#include "platform/Scene.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"

namespace bus {

template <ItemType K>
void AccessorySelection<K>::onBegin() {
  tShop = SceneComponent::scene().template findObjectOfType<T_Shop>();
  if (T_Shop* shop = tShop.get()) {
    const auto& prices = shop->prices(K);
    const auto& labels = shop->priceTexts(K);
    for (std::size_t i = 0; i < labels.size() && i < prices.size(); ++i)
      setText(labels[i], std::to_string(prices[i]));
  }
  UpdateLocks();
}

template <ItemType K>
void AccessorySelection<K>::UpdateLocks() {
  holder = SceneComponent::scene().template findObjectOfType<Holder>();
  T_Shop* shop = tShop.get();
  Holder* h = holder.get();
  if (!shop || !h) return;
  const auto& locks = shop->locks(K);
  int count = static_cast<int>(shop->prices(K).size());
  // A marker is handled only where a price exists too: 6 prices and 4 markers give indices 0 to 3.
  for (int i = 0; i < count && i < static_cast<int>(locks.size()); ++i) {
    GameObject* lock = locks[i].get();
    if (!lock) continue;
    lock->setActive(true);
    if (store().getInt(keys::compose(h->carID, kind().stem, i)) == keys::kYes) lock->setActive(false);
  }
}

template <ItemType K>
void AccessorySelection<K>::selectItem(int id) {
  // Ownership is read for the bus on show: the holder found last may have gone with the bus it sat on.
  holder = SceneComponent::scene().template findObjectOfType<Holder>();
  Holder* h = holder.get();
  if (!h) return;
  bool owned = store().getInt(keys::compose(h->carID, kind().stem, id)) == keys::kYes;
  // For Tires, id 3 hides groups 0 to 4 and then shows group 3. Ungrouped kinds skip this loop, as
  // setItem hides their items itself.
  for (int k = 0; k < kind().groupsHidden; ++k) h->setItem(k, false);
  h->setItem(id, true);
  T_Shop* shop = tShop.get();
  if (owned) {
    // Only an owned item is stored as fitted. A preview leaves the stored number alone, so the
    // holder's next onBegin goes back to the fitted item.
    store().setInt(keys::compose(h->carID, kind().selected), id);
    if (shop) shop->ShowWindow(false);
    return;
  }
  if (!shop) return;
  // The purchase details are set before the window opens, so that it opens for this bus and item.
  shop->carID = h->carID;
  shop->itemID = id;
  shop->itemType = K;
  shop->ShowWindow(true);
}

template class AccessorySelection<ItemType::Ring>;
template class AccessorySelection<ItemType::Mirror>;
template class AccessorySelection<ItemType::Spoiler>;
template class AccessorySelection<ItemType::Tires>;
template class AccessorySelection<ItemType::Wing>;
template class AccessorySelection<ItemType::tameng>;
template class AccessorySelection<ItemType::paket>;
template class AccessorySelection<ItemType::kepet>;
template class AccessorySelection<ItemType::spion>;
template class AccessorySelection<ItemType::boneka>;

}  // namespace bus
