/*
 * Adds the world components to the registry under the strings scene files use to name them. Each
 * string matches its class name, odd spellings included, and changing one would leave scenes that
 * use it naming an unknown class.
 */
#include "world/WorldRegistry.h"

#include "platform/Reflect.h"
#include "world/DayNightCycle.h"
#include "world/FlareLookAt.h"
#include "world/Parallax.h"
#include "world/Rotator.h"
#include "world/ShaftVolume.h"
#include "world/SimpleFlare.h"
#include "world/TimedObjectDetroyer.h"
#include "world/WaterScroll.h"
#include "world/skybox.h"

namespace bus {

void registerWorld(Registry& r) {
  r.add<DayNightCycle>("DayNightCycle");
  r.add<skybox>("skybox");
  r.add<ShaftVolume>("ShaftVolume");
  r.add<SimpleFlare>("SimpleFlare");
  r.add<FlareLookAt>("FlareLookAt");
  r.add<WaterScroll>("WaterScroll");
  r.add<Parallax>("Parallax");
  r.add<Rotator>("Rotator");
  r.add<TimedObjectDetroyer>("TimedObjectDetroyer");
}

}  // namespace bus
