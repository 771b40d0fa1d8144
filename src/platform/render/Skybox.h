#pragma once
// Skybox: a camera's own sky, drawn instead of the scene's when the camera clears to the sky.

#include <memory>

#include "platform/SceneComponent.h"
#include "platform/assets/Material.h"

namespace bus {

template <class T>
class ClassBuilder;

class Skybox : public SceneComponent {
 public:
  std::shared_ptr<Material> material;

  static void describe(ClassBuilder<Skybox>& c);
};

}  // namespace bus
