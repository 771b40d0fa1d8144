#pragma once
// CameraMove: the outside orbit camera around the player's bus.

#include "cameras/OrbitCamera.h"

namespace bus {

class CameraMove : public OrbitCamera {
 public:
  CameraMove() : OrbitCamera({.needsCamera = true, .freezesBody = true, .keepsClear = true}) {}
  static void describe(ClassBuilder<CameraMove>& c) { describeOrbit(c); }

 protected:
  Transform* findTarget() override;
};

}  // namespace bus
