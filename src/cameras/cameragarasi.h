#pragma once
// cameragarasi: the garage orbit camera around the object tagged "com".

#include "cameras/OrbitCamera.h"

namespace bus {

class cameragarasi : public OrbitCamera {
 public:
  cameragarasi() : OrbitCamera({.needsCamera = true, .freezesBody = true}) {}
  static void describe(ClassBuilder<cameragarasi>& c) { describeOrbit(c); }

 protected:
  Transform* findTarget() override;
};

}  // namespace bus
