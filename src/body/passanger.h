#pragma once
// passanger: a bus stop's zone. The player's bus driving in is stopped (hand brake, throttle
// released), its door toggled, the boarding or alighting animation played and the `done` object
// shown; the canvas `ui` is off for the first 13 seconds after the bus first came in.

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class animvehicle;
class InputSystem;
class Canvas;

class passanger : public SceneComponent {
 public:
  /// Seconds the canvas stays off; it comes back on the first frame past this.
  static constexpr float kStopSeconds = 13.0f;

  /// Whose door is toggled.
  Ref<animvehicle> anim;
  Ref<InputSystem> inp;
  /// Shown once the bus has come in; it stays shown.
  Ref<GameObject> done;
  /// Whose passengers board or leave.
  Ref<animvehicle> pass;
  Ref<Canvas> ui;
  /// Seconds since the stop began.
  float timer = 0;
  /// Passengers board here; otherwise they leave.
  bool _pass = false;
  /// The stop's period is running.
  bool _timer = false;

  void onFrame() override;
  void onZoneEnter(Collider& other) override;

  static void describe(ClassBuilder<passanger>& c);
};

}  // namespace bus
