/*
 * Registers ten component classes, each under a string that matches its class name. Scene files go
 * by these strings, so a changed string no longer matches the scenes that use it, even if the
 * class itself stays the same.
 */
#include "menus/MenusRegistry.h"

#include "menus/MainMenu.h"
#include "menus/PauseMen.h"
#include "menus/PhoneMenu.h"
#include "menus/PhoneTime.h"
#include "menus/Settings.h"
#include "menus/SettingsLoader.h"
#include "menus/animmenu.h"
#include "menus/canvasenable.h"
#include "menus/fpsdebug.h"
#include "menus/graphicsetting.h"
#include "platform/Reflect.h"

namespace bus {

void registerMenus(Registry& r) {
  r.add<Settings>("Settings");
  r.add<SettingsLoader>("SettingsLoader");
  r.add<graphicsetting>("graphicsetting");
  r.add<fpsdebug>("fpsdebug");
  r.add<MainMenu>("MainMenu");
  r.add<PauseMen>("PauseMen");
  r.add<PhoneMenu>("PhoneMenu");
  r.add<PhoneTime>("PhoneTime");
  r.add<canvasenable>("canvasenable");
  r.add<animmenu>("animmenu");
}

}  // namespace bus
