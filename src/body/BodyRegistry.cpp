/*
 * Registers the components of the bus body and cabin, along with those for riders, stops and route
 * guidance. Each string matches its C++ class name, lower case included. Scene files find a class
 * by this string, so changing one breaks the scenes that use it.
 */
#include "body/BodyRegistry.h"

#include "body/BusRide.h"
#include "body/RouteGuide.h"
#include "body/StopRiders.h"
#include "body/animvehicle.h"
#include "body/audioterm.h"
#include "body/kumpulanacc.h"
#include "body/light.h"
#include "body/lightsystem.h"
#include "body/mapontrigger.h"
#include "body/passanger.h"
#include "body/playoneshot.h"
#include "body/rainglass.h"
#include "body/sein.h"
#include "body/spion.h"
#include "platform/Reflect.h"

namespace bus {

void registerBody(Registry& r) {
  r.add<lightsystem>("lightsystem");
  r.add<sein>("sein");
  r.add<light>("light");
  r.add<animvehicle>("animvehicle");
  r.add<rainglass>("rainglass");
  r.add<spion>("spion");
  r.add<kumpulanacc>("kumpulanacc");
  r.add<passanger>("passanger");
  r.add<audioterm>("audioterm");
  r.add<mapontrigger>("mapontrigger");
  r.add<playoneshot>("playoneshot");
  r.add<BusRide>("BusRide");
  r.add<StopRiders>("StopRiders");
  r.add<RouteGuide>("RouteGuide");
}

}  // namespace bus
