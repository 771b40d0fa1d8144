/*
 * Adds a car alarm to the inherited hit counting by overriding onCounted, which plays the
 * AudioSource on this object and starts a routine that toggles the lights.
 */
#include "missions/CollisionItemCar.h"

#include "missions/ParkingManager.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"

namespace bus {

void CollisionItemCar::describe(ClassBuilder<CollisionItemCar>& c) {
  c.field("triggerManager", &CollisionItemCar::triggerManager)
      .field("CanCollid", &CollisionItemCar::CanCollid)
      .field("AlarmLights", &CollisionItemCar::AlarmLights)
      .field("AlarmDelay", &CollisionItemCar::AlarmDelay);
}

void CollisionItemCar::onCounted() {
  // Every counted hit adds one more blinking loop; the earlier ones keep going.
  startRoutine("CarAlarm", CarAlarm());
  if (AudioSource* siren = getComponent<AudioSource>()) siren->Play();
}

TimedRoutine CollisionItemCar::CarAlarm() {
  for (;;) {
    // Flips each light from its own current state, so lights that start out different keep
    // alternating.
    for (const auto& l : AlarmLights)
      if (Light* light = l.get()) light->setEnabled(!light->enabled());
    co_await waitSeconds(AlarmDelay);
  }
}

}  // namespace bus
