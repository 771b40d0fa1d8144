#pragma once
// The accessory selection lists, one per kind in the garage's customisation menu (T_RingSelection,
// … Tbonekaselect): each writes its kind's price labels, shows the lock markers of the items the bus
// on show does not own, and fits or previews an item when its button is touched. One template serves
// all ten kinds.

#include <string>

#include "garage/AccessoryHolder.h"
#include "garage/ItemType.h"
#include "garage/T_Shop.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/SceneComponent.h"

namespace bus {

template <ItemType K>
class AccessorySelection : public SceneComponent {
 public:
  using Holder = AccessoryHolder<K>;
  static constexpr const AccessoryKind& kind() { return kindOf(K); }

  /// The holder found last: the one on the bus on show at that moment.
  Ref<Holder> holder;
  /// Found at begin.
  Ref<T_Shop> tShop;

  void onBegin() override;
  /// Shows the lock marker of every item the bus on show does not own.
  void UpdateLocks();
  /// The item operation: fits owned item `id`, or previews it and opens the purchase window.
  void selectItem(int id);

  static void describe(ClassBuilder<AccessorySelection>& c) {
    c.field(std::string(kind().selectionField), &AccessorySelection::holder)
        .field("tShop", &AccessorySelection::tShop)
        .op(std::string(kind().selectOp), &AccessorySelection::selectItem)
        .op("UpdateLocks", &AccessorySelection::UpdateLocks);
  }
};

using T_RingSelection = AccessorySelection<ItemType::Ring>;
using T_MirrorSelection = AccessorySelection<ItemType::Mirror>;
using T_SpoilerSelection = AccessorySelection<ItemType::Spoiler>;
using Ttiresselection = AccessorySelection<ItemType::Tires>;
using wingselection = AccessorySelection<ItemType::Wing>;
using Ttamengselection = AccessorySelection<ItemType::tameng>;
using Tpaketcollection = AccessorySelection<ItemType::paket>;
using Tkepetselection = AccessorySelection<ItemType::kepet>;
using Tspionselect = AccessorySelection<ItemType::spion>;
using Tbonekaselect = AccessorySelection<ItemType::boneka>;

extern template class AccessorySelection<ItemType::Ring>;
extern template class AccessorySelection<ItemType::Mirror>;
extern template class AccessorySelection<ItemType::Spoiler>;
extern template class AccessorySelection<ItemType::Tires>;
extern template class AccessorySelection<ItemType::Wing>;
extern template class AccessorySelection<ItemType::tameng>;
extern template class AccessorySelection<ItemType::paket>;
extern template class AccessorySelection<ItemType::kepet>;
extern template class AccessorySelection<ItemType::spion>;
extern template class AccessorySelection<ItemType::boneka>;

}  // namespace bus
