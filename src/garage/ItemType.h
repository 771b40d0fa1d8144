#pragma once
// ItemType and the table of accessory kinds: everything that differs between the ten kinds (class,
// field and operation names, stored keys, shape) lives here, and one generic holder, selection list
// and shop purchase read it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Reflect.h"
#include "state/StoredKeys.h"

namespace bus {

enum class ItemType : std::int32_t {
  Ring,
  Mirror,
  Spoiler,
  Tires,
  Wing,
  tameng,
  paket,
  kepet,
  spion,
  boneka
};

template <>
struct EnumNames<ItemType> {
  static constexpr const char* type = "ItemType";
  static constexpr std::array names{"Ring",   "Mirror", "Spoiler", "Tires", "Wing",
                                    "tameng", "paket",  "kepet",   "spion", "boneka"};
};

struct AccessoryKind {
  ItemType type;
  /// The holder on each bus model: class, item field (a prefix numbered per group for group kinds),
  /// operation.
  std::string_view holder, items, holderOp;
  /// The selection list in the garage: class, field holding the holder, item operation.
  std::string_view selection, selectionField, selectOp;
  /// Ownership: V + stem + I; fitted item: V + selected.
  std::string_view stem, selected;
  /// T_Shop's lists are named prefix + "Price", "Locks", "PriceTexts".
  std::string_view shopPrefix;
  /// 0: one object per item; otherwise the number of item groups.
  int groups;
  /// Groups 0 … groupsHidden − 1 are hidden before the chosen group is shown.
  int groupsHidden;

  constexpr bool grouped() const { return groups > 0; }
  /// How many lists of objects the holder keeps.
  constexpr int slotLists() const { return groups > 0 ? groups : 1; }
};

inline constexpr std::size_t kItemTypeCount = 10;

inline constexpr std::array<AccessoryKind, kItemTypeCount> kAccessoryKinds{{
    {ItemType::Ring, "T_Rings", "Ring_", "SetRing", "T_RingSelection", "rings", "SelectRing", keys::Ring,
     keys::RingID, "ring", 11, 6},
    {ItemType::Mirror, "T_Mirror", "Mirrors", "SetMirror", "T_MirrorSelection", "mirrors", "SelectMirror",
     keys::Mirror, keys::MirrorID, "mirror", 0, 0},
    {ItemType::Spoiler, "T_Spoiler", "Spoilers", "SetSpoiler", "T_SpoilerSelection", "spoilers",
     "SelectSpoiler", keys::Spoiler, keys::SpoilerID, "spoiler", 0, 0},
    {ItemType::Tires, "Ttires", "tires_", "Settires", "Ttiresselection", "tires", "Selecttires", keys::Tires,
     keys::TiresID, "tires", 5, 5},
    {ItemType::Wing, "Twing", "wing", "setwing", "wingselection", "wing", "selectwing", keys::Wing,
     keys::WingID, "wing", 0, 0},
    {ItemType::tameng, "Ttameng", "tameng", "settameng", "Ttamengselection", "tameng", "Selecttameng",
     keys::Tameng, keys::TamengID, "tameng", 0, 0},
    {ItemType::paket, "Tpaket", "paket", "setpaket", "Tpaketcollection", "paket", "selectpaket", keys::Paket,
     keys::PaketID, "paket", 0, 0},
    {ItemType::kepet, "Tkepet", "kepet", "setkepet", "Tkepetselection", "kepet", "selectkepet", keys::Kepet,
     keys::KepetID, "kepet", 0, 0},
    {ItemType::spion, "Tspion", "spion", "setspion", "Tspionselect", "spion", "selectspion", keys::Spion,
     keys::SpionID, "spion", 0, 0},
    {ItemType::boneka, "Tboneka", "boneka", "setboneka", "Tbonekaselect", "boneka", "selectboneka",
     keys::Boneka, keys::BonekaID, "boneka", 0, 0},
}};

/// The kind of `t`, or null for a value that names no kind.
inline const AccessoryKind* findKind(ItemType t) {
  auto i = static_cast<std::size_t>(t);
  return i < kAccessoryKinds.size() ? &kAccessoryKinds[i] : nullptr;
}

constexpr const AccessoryKind& kindOf(ItemType t) { return kAccessoryKinds[static_cast<std::size_t>(t)]; }

}  // namespace bus
