#pragma once
// Bloom: the camera image effect that makes bright parts glow, on the camera's object. Switched
// by enabling or disabling the component: the backends read the flag.

#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class Bloom : public SceneComponent {
 public:
  float intensity = 0.5f;
  /// Brightness, 0 … 1, above which a pixel glows.
  float threshold = 0.8f;

  static void describe(ClassBuilder<Bloom>& c);
};

}  // namespace bus
