#pragma once
// graphicsetting: the slider panel for the quality level and the sun's shadows. The sliders are
// applied and stored on every frame, whether they moved or not.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Light;
class Slider;

class graphicsetting : public SceneComponent {
 public:
  Ref<Light> sun;
  /// 1, 2 or 3: quality level 0, 1 or 2.
  Ref<Slider> graphic;
  /// 1 no shadows, 2 … 5 hard shadows from low to very high resolution.
  Ref<Slider> shadow;
  /// The last values applied.
  float _graphic = 0;
  float _shadow = 0;

  void onBegin() override;
  void onFrame() override;

  /// Gives `sun` the shadows of the "shadow" row `value`; false, changing nothing, for a value
  /// with no row.
  static bool applyShadow(Light& sun, float value);

  static void describe(ClassBuilder<graphicsetting>& c);
};

}  // namespace bus
