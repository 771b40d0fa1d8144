#pragma once
// lightsystem: the bus's lamp switches. The cabin panel writes the three flags; every frame the lamp
// objects follow them.

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class lightsystem : public SceneComponent {
 public:
  Ref<GameObject> headlight;
  /// High beam; it does not need the headlights on.
  Ref<GameObject> dim;
  Ref<GameObject> brake;
  bool _headlight = false;
  bool _dim = false;
  bool _brake = false;

  void onFrame() override;

  void hl() { _headlight = !_headlight; }
  void dimon() { _dim = true; }
  void dimoff() { _dim = false; }
  void brakeon() { _brake = true; }
  void brakeoff() { _brake = false; }

  static void describe(ClassBuilder<lightsystem>& c);
};

}  // namespace bus
