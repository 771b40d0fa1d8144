/*
 * Fills one registry with the game's classes by passing it to the platform's register function and
 * then to each subsystem's; a further subsystem's classes become known once its call stands in
 * registerGame.
 */
#include "game/GameRegistry.h"

#include "ads/AdsRegistry.h"
#include "body/BodyRegistry.h"
#include "cameras/CamerasRegistry.h"
#include "driving/DrivingRegistry.h"
#include "garage/GarageRegistry.h"
#include "menus/MenusRegistry.h"
#include "missions/MissionsRegistry.h"
#include "platform/PlatformRegistry.h"
#include "platform/Reflect.h"
#include "state/StateRegistry.h"
#include "world/WorldRegistry.h"

namespace bus {

void registerGame(Registry& r) {
  registerPlatform(r);
  registerState(r);
  registerGarage(r);
  registerDriving(r);
  registerBody(r);
  registerCameras(r);
  registerWorld(r);
  registerMissions(r);
  registerMenus(r);
  registerAds(r);
}

}  // namespace bus
