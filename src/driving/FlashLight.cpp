/*
 * Compares the distances from two lamps to a target each frame and runs a blinking routine for the
 * nearer one. The two routines exclude each other: one stops its rival by name, then sets the
 * fRight and fLeft flags that tell onFrame not to start it again. Nothing is compared until the
 * lamp transforms have been taken and a target is set.
 */
#include "driving/FlashLight.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/render/Light.h"

namespace bus {

void FlashLight::describe(ClassBuilder<FlashLight>& c) {
  // The distances and transforms are the component's own bookkeeping (the target comes through
  // SetTarget), registered so that a designer can watch them.
  c.field("flashLights", &FlashLight::flashLights)
      .field("distanceRight", &FlashLight::distanceRight)
      .field("distanceLeft", &FlashLight::distanceLeft)
      .field("tLeft", &FlashLight::tLeft)
      .field("tRight", &FlashLight::tRight)
      .field("tTarget", &FlashLight::tTarget)
      .field("flashTime", &FlashLight::flashTime)
      .field("isActive", &FlashLight::isActive)
      .field("fRight", &FlashLight::fRight)
      .field("fLeft", &FlashLight::fLeft);
}

// The bounds check lets a list with fewer than two lights work: the absent side reads as null and
// is skipped.
Light* FlashLight::lamp(std::size_t i) const {
  return i < flashLights.size() ? flashLights[i].get() : nullptr;
}

void FlashLight::onBegin() { startRoutine(takeLightTransforms()); }

TimedRoutine FlashLight::takeLightTransforms() {
  co_await endOfFrame();
  if (Light* l = lamp(0)) tLeft = l->transform();
  if (Light* r = lamp(1)) tRight = r->transform();
}

void FlashLight::onFrame() {
  Transform* target = tTarget.get();
  if (!target || !isActive) return;
  Transform* l = tLeft.get();
  Transform* r = tRight.get();
  if (!l || !r) return;
  distanceLeft = Vec3::Distance(l->position(), target->position());
  distanceRight = Vec3::Distance(r->position(), target->position());
  if (distanceLeft > distanceRight) {
    // The flag is set inside the routine, so later frames with the same side nearer leave the
    // blinking rhythm undisturbed.
    if (!fRight) startRoutine("RightFlashing", RightFlashing());
  } else if (distanceLeft < distanceRight) {
    if (!fLeft) startRoutine("LeftFlashing", LeftFlashing());
  } else {
    stopRoutine("LeftFlashing");
    stopRoutine("RightFlashing");
    log().debug("Cancel");
  }
}

TimedRoutine FlashLight::RightFlashing() {
  stopRoutine("LeftFlashing");
  fRight = true;
  fLeft = false;
  // The left routine may have been stopped in its lit half, which would leave that lamp burning.
  if (Light* l = lamp(0)) l->intensity = 0;
  for (;;) {
    // The lamp is looked up again after each wait, since it may have gone meanwhile. With
    // flashTime 0.47 a full cycle takes 0.94 seconds.
    if (Light* r = lamp(1)) r->intensity = 0;
    co_await waitSeconds(flashTime);
    if (Light* r = lamp(1)) r->intensity = 1;
    co_await waitSeconds(flashTime);
  }
}

TimedRoutine FlashLight::LeftFlashing() {
  stopRoutine("RightFlashing");
  fRight = false;
  fLeft = true;
  if (Light* r = lamp(1)) r->intensity = 0;
  for (;;) {
    if (Light* l = lamp(0)) l->intensity = 0;
    co_await waitSeconds(flashTime);
    if (Light* l = lamp(0)) l->intensity = 1;
    co_await waitSeconds(flashTime);
  }
}

}  // namespace bus
