/*
 * Goes through the tagged objects in the order the scene returns them and takes the first camera
 * in use.
 */
#include "platform/render/MainCamera.h"

#include "platform/Scene.h"
#include "platform/render/Camera.h"

namespace bus {

Camera* findMainCamera(const Scene& scene) {
  for (GameObject* o : scene.findAllWithTag("MainCamera"))
    for (Camera* c : o->getComponents<Camera>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

}  // namespace bus
