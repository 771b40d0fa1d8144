/*
 * Orbits the object tagged "Player"; without one, the start routine keeps the configured target.
 */
#include "cameras/CameraMove.h"

#include "platform/Scene.h"

namespace bus {

Transform* CameraMove::findTarget() {
  GameObject* player = scene().findWithTag("Player");
  return player ? &player->transform() : nullptr;
}

}  // namespace bus
