/*
 * Deactivates its whole object at start when the active scene's name contains "Garage".
 */
#include "cameras/MenuCamera.h"

#include "platform/GameObject.h"
#include "platform/Services.h"

namespace bus {

void MenuCamera::onBegin() {
  if (scenes().activeSceneName().find("Garage") != std::string::npos) gameObject().setActive(false);
}

}  // namespace bus
