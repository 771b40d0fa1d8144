/*
 * Adds the garage's classes to the registry, each under a text name. The accessory holders and
 * selection lists are generated from the table of kinds, while the other classes are listed by
 * hand under names spelt like the classes themselves.
 */
#include "garage/GarageRegistry.h"

#include <string>

#include "garage/AccessoryHolder.h"
#include "garage/AccessorySelection.h"
#include "garage/BusFigures.h"
#include "garage/ColorLoader.h"
#include "garage/ColorPickercpk.h"
#include "garage/GarageSettings.h"
#include "garage/ImageLoader.h"
#include "garage/InertComponents.h"
#include "garage/Liveries.h"
#include "garage/NeonColorLoader.h"
#include "garage/NeonColorPicker.h"
#include "garage/PlateLoader.h"
#include "garage/Submit.h"
#include "garage/T_Money.h"
#include "garage/T_Shop.h"
#include "garage/UpgradeSystem.h"
#include "garage/VehicleSelect.h"
#include "garage/color.h"
#include "garage/colorapply.h"
#include "garage/nama.h"
#include "garage/profilimage.h"
#include "platform/Reflect.h"

namespace bus {

namespace {

/// Each accessory kind's holder and selection list, under the names the table of kinds gives.
template <std::size_t... I>
void registerAccessories(Registry& r, std::index_sequence<I...>) {
  (r.add<AccessoryHolder<kAccessoryKinds[I].type>>(std::string(kAccessoryKinds[I].holder)), ...);
  (r.add<AccessorySelection<kAccessoryKinds[I].type>>(std::string(kAccessoryKinds[I].selection)), ...);
}

}  // namespace

void registerGarage(Registry& r) {
  r.add<VehicleSelect>("VehicleSelect");
  r.add<BusFigures>("BusFigures");
  r.add<T_Money>("T_Money");
  r.add<T_Shop>("T_Shop");
  // The sequence runs from 0 to 9: the first fold adds ten holders and the second ten selection
  // lists, so row 0 gives "T_Rings" and "T_RingSelection". A further kind needs a table row, a
  // higher kItemTypeCount and its own explicit instantiations of both templates, because their
  // member bodies are not in the headers.
  registerAccessories(r, std::make_index_sequence<kItemTypeCount>{});
  // Not the "T_Spoiler" and "T_SpoilerSelection" that the table has just added: these two are
  // empty classes, and only underscores and capitals keep the names apart.
  r.add<Tspoiler>("Tspoiler");
  r.add<Tspoilerselection>("Tspoilerselection");

  r.add<ColorPickercpk>("ColorPickercpk");
  r.add<ColorLoader>("ColorLoader");
  r.add<NeonColorPicker>("NeonColorPicker");
  r.add<NeonColorLoader>("NeonColorLoader");
  r.add<color>("color");
  r.add<colorapply>("colorapply");
  r.add<applyliverysr2>("applyliverysr2");
  r.add<selectliverysr2>("selectliverysr2");
  r.add<kepetapply>("kepetapply");
  r.add<rimsapply>("rimsapply");
  r.add<runningtextapply>("runningtextapply");
  r.add<stroboapply>("stroboapply");
  r.add<tvselect>("tvselect");
  r.add<kepetload>("kepetload");
  r.add<rimsload>("rimsload");
  r.add<runningtextload>("runningtextload");
  r.add<stroboload>("stroboload");
  r.add<loadtv>("loadtv");
  // These two have no fields or operations; the working wing classes are "Twing" and
  // "wingselection", which come from the table.
  r.add<wingapply>("wingapply");
  r.add<wingload>("wingload");

  r.add<UpgradeSystem>("UpgradeSystem");

  r.add<Submit>("Submit");
  r.add<profilimage>("profilimage");
  r.add<nama>("nama");
  r.add<PlateLoader>("PlateLoader");
  r.add<ImageLoader>("ImageLoader");
  r.add<GarageSettings>("GarageSettings");
}

}  // namespace bus
