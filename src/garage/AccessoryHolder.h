#pragma once
// The accessory holders, one per kind on every bus model (T_Rings, T_Mirror, … Tboneka): each knows
// its bus's vehicle index and the objects of its items, shows the fitted item when it starts and any
// item on request. One template serves all ten kinds; the table of kinds gives the names and shape.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "garage/ItemType.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/SceneComponent.h"

namespace bus {

using ObjectList = std::vector<Ref<GameObject>>;

/// One list of item objects: item I (single-object kinds keep all items in list 0).
template <int I>
struct ItemSlots {
  ObjectList objects;
};

template <class Seq>
struct ItemSlotSet;

template <int... I>
struct ItemSlotSet<std::integer_sequence<int, I...>> : ItemSlots<I>... {
  static constexpr int kCount = sizeof...(I);
  /// List `k`, or null outside the range.
  ObjectList* slots(int k) {
    std::array<ObjectList*, kCount> all{&this->ItemSlots<I>::objects...};
    return k >= 0 && k < kCount ? all[k] : nullptr;
  }
};

template <ItemType K>
class AccessoryHolder : public SceneComponent,
                        public ItemSlotSet<std::make_integer_sequence<int, kindOf(K).slotLists()>> {
 public:
  static constexpr ItemType kType = K;
  static constexpr const AccessoryKind& kind() { return kindOf(K); }

  /// Vehicle index of the bus model that carries this holder.
  int carID = 0;

  /// Shows the fitted item.
  void onBegin() override;
  /// The holder operation: shows or hides item `id`. Single-object kinds hide every item first.
  void setItem(int id, bool state);

  static void describe(ClassBuilder<AccessoryHolder>& c) {
    c.field("carID", &AccessoryHolder::carID);
    describeSlots(c, std::make_integer_sequence<int, kindOf(K).slotLists()>{});
    c.op(std::string(kind().holderOp), &AccessoryHolder::setItem);
  }

 private:
  template <int... I>
  static void describeSlots(ClassBuilder<AccessoryHolder>& c, std::integer_sequence<int, I...>) {
    auto name = [](int i) {
      return kind().grouped() ? std::string(kind().items) + std::to_string(i) : std::string(kind().items);
    };
    (c.field(name(I), static_cast<ObjectList AccessoryHolder::*>(&ItemSlots<I>::objects)), ...);
  }
};

using T_Rings = AccessoryHolder<ItemType::Ring>;
using T_Mirror = AccessoryHolder<ItemType::Mirror>;
using T_Spoiler = AccessoryHolder<ItemType::Spoiler>;
using Ttires = AccessoryHolder<ItemType::Tires>;
using Twing = AccessoryHolder<ItemType::Wing>;
using Ttameng = AccessoryHolder<ItemType::tameng>;
using Tpaket = AccessoryHolder<ItemType::paket>;
using Tkepet = AccessoryHolder<ItemType::kepet>;
using Tspion = AccessoryHolder<ItemType::spion>;
using Tboneka = AccessoryHolder<ItemType::boneka>;

/// Reference fields and tools name a holder by its class name, not the template's.
template <ItemType K>
struct RefTypeName<AccessoryHolder<K>> {
  static std::string get() { return std::string(kindOf(K).holder); }
};

extern template class AccessoryHolder<ItemType::Ring>;
extern template class AccessoryHolder<ItemType::Mirror>;
extern template class AccessoryHolder<ItemType::Spoiler>;
extern template class AccessoryHolder<ItemType::Tires>;
extern template class AccessoryHolder<ItemType::Wing>;
extern template class AccessoryHolder<ItemType::tameng>;
extern template class AccessoryHolder<ItemType::paket>;
extern template class AccessoryHolder<ItemType::kepet>;
extern template class AccessoryHolder<ItemType::spion>;
extern template class AccessoryHolder<ItemType::boneka>;

}  // namespace bus
