/*
 * Binds the light's type, colour, intensity, range and shadow settings to the names that
 * reflection knows them by.
 */
#include "platform/render/Light.h"

#include "platform/Reflect.h"

namespace bus {

void Light::describe(ClassBuilder<Light>& c) {
  c.field("type", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("shadows", &Light::shadows)
      .field("shadowResolution", &Light::shadowResolution);
}

}  // namespace bus
