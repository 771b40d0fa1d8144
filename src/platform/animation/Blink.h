#pragma once
// Blink: a looping on/off animation of the renderers below an object, as a lamp's own content
// blinks (turn signals, hazard flashers). It starts lit each time the object is shown.

#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class Blink : public SceneComponent {
 public:
  /// Seconds of one whole on-and-off cycle.
  float period = 0.7f;

  void onFrame() override;
  void onDeactivate() override;

  static void describe(ClassBuilder<Blink>& c);

 private:
  void show(bool lit);
  float elapsed_ = 0;
};

}  // namespace bus
