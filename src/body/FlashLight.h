#pragma once
// FlashLight: flashes the side lamp nearer the target. Only its data is here, for the parking
// checkpoints that aim it; the flashing itself belongs with the bus's other lamps.

#include <vector>

#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"
#include "platform/render/Light.h"

namespace bus {

class FlashLight : public SceneComponent {
 public:
  /// Element 0 the left lamp, element 1 the right one.
  std::vector<Ref<Light>> flashLights;
  float distanceRight = 0;
  float distanceLeft = 0;
  Ref<Transform> tLeft;
  Ref<Transform> tRight;
  Ref<Transform> tTarget;
  /// Seconds of each half of a flash.
  float flashTime = 0.47f;
  bool isActive = false;
  bool fRight = false;
  bool fLeft = false;
};

}  // namespace bus
