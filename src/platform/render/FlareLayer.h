#pragma once
// FlareLayer: lets a camera draw lens flares. It holds nothing; its presence is what counts.

#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class FlareLayer : public SceneComponent {
 public:
  static void describe(ClassBuilder<FlareLayer>& c);
};

}  // namespace bus
