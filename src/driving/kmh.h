#pragma once
// kmh: the dashboard (speed and rev needles, the km/h read-out, fuel in litres and the litres
// missing to a full tank) and the fuel tank itself, which drains for as long as the bus exists.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;
class Transform;

class kmh : public SceneComponent {
 public:
  /// Shown speed: body speed in m/s × 4.
  float speed = 0;
  int kaemha = 0;
  Ref<Text> kmhtex;
  Ref<Transform> kmhneedle;
  Ref<Transform> rpmneedle;
  /// Litres in the tank.
  float bensin = 0;
  /// Tank capacity, litres.
  float max = 0;
  /// Litres per second.
  float kecepatanhabis = 0;
  int fuel = 0;
  Ref<Text> solar;
  /// Litres missing to a full tank.
  float refuelsolar = 0;
  int refuelsolarint = 0;
  Ref<Text> textrefuel;

  void onBegin() override;
  void onFrame() override;

  void refuel() { bensin = max; }

  static void describe(ClassBuilder<kmh>& c);
};

}  // namespace bus
