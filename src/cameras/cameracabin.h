#pragma once
// cameracabin: the cabin camera; it orbits the point where it stands, so it mostly just turns.

#include "cameras/OrbitCamera.h"

namespace bus {

class cameracabin : public OrbitCamera {
 public:
  cameracabin() : OrbitCamera({.needsCamera = false, .freezesBody = false}) {}
  static void describe(ClassBuilder<cameracabin>& c) { describeOrbit(c); }

 protected:
  Transform* findTarget() override;
};

}  // namespace bus
