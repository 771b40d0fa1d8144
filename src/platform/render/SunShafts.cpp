/*
 * Names the sun's transform, colour, intensity and radius for the class builder; the component's
 * enabled flag is not listed here.
 */
#include "platform/render/SunShafts.h"

#include "platform/Reflect.h"

namespace bus {

void SunShafts::describe(ClassBuilder<SunShafts>& c) {
  c.field("sunTransform", &SunShafts::sunTransform)
      .field("sunColor", &SunShafts::sunColor)
      .field("sunShaftIntensity", &SunShafts::sunShaftIntensity)
      .field("maxRadius", &SunShafts::maxRadius);
}

}  // namespace bus
