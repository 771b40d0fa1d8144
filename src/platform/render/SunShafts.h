#pragma once
// SunShafts: the camera image effect of light shafts from the sun, on the camera's object.
// Switched by enabling or disabling the component: the backends read the flag.

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class SunShafts : public SceneComponent {
 public:
  /// Where the shafts come from; the scene's sun.
  Ref<Transform> sunTransform;
  Rgba sunColor = Rgba::white();
  float sunShaftIntensity = 1.15f;
  /// 0 … 1 of the screen.
  float maxRadius = 0.75f;

  static void describe(ClassBuilder<SunShafts>& c);
};

}  // namespace bus
