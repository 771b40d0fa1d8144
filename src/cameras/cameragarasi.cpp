/*
 * Orbits the object tagged "com"; without one, the configured target stays.
 */
#include "cameras/cameragarasi.h"

#include "platform/Scene.h"

namespace bus {

Transform* cameragarasi::findTarget() {
  GameObject* com = scene().findWithTag("com");
  return com ? &com->transform() : nullptr;
}

}  // namespace bus
