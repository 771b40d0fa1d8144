/*
 * Runs a game clock and lets its hour drive a four-phase cycle of sun, ambient light and sky. Each
 * frame onFrame advances the clock, with seconds rolling into minutes, hours and days, and moves
 * the sky blend toward the current phase's value. A routine started in onBegin separately runs the
 * method of the current phase once a frame; that method fades the lights and switches _dayPhases
 * when the hour reaches the next phase's start. The clock and phase fields are the state these two
 * paths share.
 */
#include "world/DayNightCycle.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/Overlay.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace bus {

void DayNightCycle::describe(ClassBuilder<DayNightCycle>& c) {
  c.field("anim", &DayNightCycle::anim)
      .field("_days", &DayNightCycle::_days)
      .field("_hours", &DayNightCycle::_hours)
      .field("_minutes", &DayNightCycle::_minutes)
      .field("_seconds", &DayNightCycle::_seconds)
      .field("_counter", &DayNightCycle::_counter)
      .field("_dawnStartTime", &DayNightCycle::_dawnStartTime)
      .field("_dayStartTime", &DayNightCycle::_dayStartTime)
      .field("_duskStartTime", &DayNightCycle::_duskStartTime)
      .field("_nightStartTime", &DayNightCycle::_nightStartTime)
      .field("_sunDimTime", &DayNightCycle::_sunDimTime)
      .field("_dawnSunIntensity", &DayNightCycle::_dawnSunIntensity)
      .field("_daySunIntensity", &DayNightCycle::_daySunIntensity)
      .field("_duskSunIntensity", &DayNightCycle::_duskSunIntensity)
      .field("_nightSunIntensity", &DayNightCycle::_nightSunIntensity)
      .field("_ambientDimTime", &DayNightCycle::_ambientDimTime)
      .field("_dawnAmbientIntensity", &DayNightCycle::_dawnAmbientIntensity)
      .field("_dayAmbientIntensity", &DayNightCycle::_dayAmbientIntensity)
      .field("_duskAmbientIntensity", &DayNightCycle::_duskAmbientIntensity)
      .field("_nightAmbientIntensity", &DayNightCycle::_nightAmbientIntensity)
      .field("_dawnSkyboxBlendFactor", &DayNightCycle::_dawnSkyboxBlendFactor)
      .field("_daySkyboxBlendFactor", &DayNightCycle::_daySkyboxBlendFactor)
      .field("_duskSkyboxBlendFactor", &DayNightCycle::_duskSkyboxBlendFactor)
      .field("_nightSkyboxBlendFactor", &DayNightCycle::_nightSkyboxBlendFactor)
      .field("_skyboxBlendFactor", &DayNightCycle::_skyboxBlendFactor)
      .field("_skyboxBlendSpeed", &DayNightCycle::_skyboxBlendSpeed)
      .field("_guiWidth", &DayNightCycle::_guiWidth)
      .field("_guiHeight", &DayNightCycle::_guiHeight)
      .field("_dayPhases", &DayNightCycle::_dayPhases)
      .op("SecondsCounter", &DayNightCycle::SecondsCounter)
      .op("MinutesCounter", &DayNightCycle::MinutesCounter)
      .op("HoursCounter", &DayNightCycle::HoursCounter)
      .op("DayCounter", &DayNightCycle::DayCounter)
      .op("Dawn", &DayNightCycle::Dawn)
      .op("Day", &DayNightCycle::Day)
      .op("Dusk", &DayNightCycle::Dusk)
      .op("Night", &DayNightCycle::Night)
      .op("UpdateSkybox", &DayNightCycle::UpdateSkybox);
}

// Sets the lights straight to their dawn values, so the fades start from there rather than from
// whatever the scene held. The Light is looked up on this same object and may be absent.
void DayNightCycle::onCreate() {
  _dayPhases = DayPhases::Dawn;
  rendering().ambientIntensity = _dawnAmbientIntensity;
  if (Light* sun = getComponent<Light>()) sun->intensity = _dawnSunIntensity;
}

void DayNightCycle::onBegin() {
  startRoutine("TimeOfDayFiniteStateMachine", TimeOfDayFiniteStateMachine());
  // The counter starts past a full step, so the first frame rolls the clock to 08:00 of day 1.
  _minutes = 9;
  _counter = 9.0f;
  _days = 1;
  // With the default start times, the first roll to hour 8 matches _dayStartTime, so the dawn
  // phase gives way to day almost at once.
  _hours = 7;
}

void DayNightCycle::onFrame() {
  SecondsCounter();
  UpdateSkybox();
}

// A minute step takes two seconds of game time, so an hour of ten steps lasts about 20 seconds and
// a day about 8 minutes. One call advances the clock by at most one step, however long the frame
// was.
void DayNightCycle::SecondsCounter() {
  log().debug("SecoundsCounter");
  // The step that ended last frame is cleared only now, so its overshoot is dropped.
  if (_counter == 2.0f) _counter = 0;
  _counter += time().deltaTime;
  _seconds = static_cast<int>(_counter);
  if (_counter < 2.0f) return;
  // Clamping to exactly 2.0 is what lets the equality test at the top recognise a finished step on
  // the next call.
  if (_counter > 2.0f) _counter = 2.0f;
  MinutesCounter();
}

void DayNightCycle::MinutesCounter() {
  log().debug("MinutesCounter");
  _minutes += 1;
  // The rollover tests for equality, so _minutes has to stay within 0 to 9 between calls; a value
  // set above 10 would go on counting without ever reaching an hour. The same holds for _hours and
  // 24.
  if (_minutes == 10) {
    HoursCounter();
    _minutes = 0;
  }
}

void DayNightCycle::HoursCounter() {
  log().debug("HoursCounter");
  _hours += 1;
  if (_hours == 24) {
    DayCounter();
    _hours = 0;
  }
}

void DayNightCycle::DayCounter() {
  log().debug("DaysCounter");
  _days += 1;
}

namespace {

// Moves by perSecond * dt and stops at the target: from 0.5 to 1.0 at 0.01 per second takes 50
// seconds. A value already above the target is not faded but set to it in one call.
float riseToward(float v, float target, float perSecond, float dt) {
  if (v < target) v += perSecond * dt;
  return v > target ? target : v;
}

// Mirror of riseToward: a value already below the target jumps up to it in one call.
float fallToward(float v, float target, float perSecond, float dt) {
  if (v > target) v -= perSecond * dt;
  return v < target ? target : v;
}

}  // namespace

void DayNightCycle::rise(float sunTarget, float ambientTarget) {
  float dt = time().deltaTime;
  if (Light* sun = getComponent<Light>())
    sun->intensity = riseToward(sun->intensity, sunTarget, _sunDimTime, dt);
  // Bound by reference, so the assignment below changes the shared render settings and not a copy.
  float& ambient = rendering().ambientIntensity;
  ambient = riseToward(ambient, ambientTarget, _ambientDimTime, dt);
}

void DayNightCycle::fall(float sunTarget, float ambientTarget) {
  float dt = time().deltaTime;
  if (Light* sun = getComponent<Light>())
    sun->intensity = fallToward(sun->intensity, sunTarget, _sunDimTime, dt);
  float& ambient = rendering().ambientIntensity;
  ambient = fallToward(ambient, ambientTarget, _ambientDimTime, dt);
}

void DayNightCycle::setOn(bool on) {
  if (Animator* a = anim.get()) a->SetBool("on", on);
}

void DayNightCycle::Dawn() {
  log().debug("Dawn");
  rise(_dawnSunIntensity, _dawnAmbientIntensity);
  // The hour must match exactly, but it stays the same for many frames, so the per-frame check
  // catches it. The second condition holds the switch back unless day is set to start before dusk.
  // The fade need not be finished; Day carries on from the brightness reached.
  if (_hours == _dayStartTime && _hours < _duskStartTime) {
    _dayPhases = DayPhases::Day;
    setOn(false);
  }
}

void DayNightCycle::Day() {
  log().debug("Day");
  rise(_daySunIntensity, _dayAmbientIntensity);
  if (_hours == _duskStartTime && _hours < _nightStartTime) {
    _dayPhases = DayPhases::Dusk;
    setOn(true);
  }
}

void DayNightCycle::Dusk() {
  log().debug("Dusk");
  fall(_duskSunIntensity, _duskAmbientIntensity);
  // Needs no check against the following phase, since dawn comes after midnight and so has a
  // smaller hour, 6 against 20 by default.
  if (_hours == _nightStartTime) _dayPhases = DayPhases::Night;
}

void DayNightCycle::Night() {
  log().debug("Night");
  fall(_nightSunIntensity, _nightAmbientIntensity);
  if (_hours == _dawnStartTime && _hours < _dayStartTime) _dayPhases = DayPhases::Dawn;
}

void DayNightCycle::UpdateSkybox() {
  log().debug("UpdateSkybox");
  // These starting values are the dawn case; the other phases override what differs.
  float target = _dawnSkyboxBlendFactor;
  bool rising = true;
  switch (_dayPhases) {
    case DayPhases::Dawn:
      break;
    case DayPhases::Day:
      target = _daySkyboxBlendFactor;
      break;
    case DayPhases::Dusk:
      target = _duskSkyboxBlendFactor;
      rising = false;
      break;
    case DayPhases::Night:
      target = _nightSkyboxBlendFactor;
      rising = false;
      break;
  }
  // Exact comparison works because min and max below land on the target itself, not merely near
  // it.
  if (_skyboxBlendFactor == target) return;
  float step = _skyboxBlendSpeed * time().deltaTime;
  // The phase fixes the direction. A factor already past the target in that direction is set to
  // the target at once.
  _skyboxBlendFactor =
      rising ? std::min(_skyboxBlendFactor + step, target) : std::max(_skyboxBlendFactor - step, target);
  // The factor moves on even while no skybox is set, so one that appears later receives the
  // current blend at the next change.
  if (auto& sky = rendering().skybox) sky->setFloat("_Blend", _skyboxBlendFactor);
}

// The phase is read afresh on each pass, so a switch made inside Dawn or another phase method
// takes effect on the next frame.
TimedRoutine DayNightCycle::TimeOfDayFiniteStateMachine() {
  for (;;) {
    switch (_dayPhases) {
      case DayPhases::Dawn:
        Dawn();
        break;
      case DayPhases::Day:
        Day();
        break;
      case DayPhases::Dusk:
        Dusk();
        break;
      case DayPhases::Night:
        Night();
        break;
    }
    // Hands control back until the next frame; without it the endless loop would never return.
    co_await nextFrame();
  }
}

void DayNightCycle::onOverlayDraw(Overlay& overlay) {
  float x = static_cast<float>(app().screenWidth() - 50);
  float w = static_cast<float>(_guiWidth), h = static_cast<float>(_guiHeight);
  overlay.label({x, 5, w, h}, "Day " + std::to_string(_days));
  // Single-digit minutes get a leading zero while hours and seconds do not: hour 8, minute 5 and
  // second 1 read "8:05:1".
  std::string clock = std::to_string(_hours) + (_minutes > 9 ? ":" : ":0") + std::to_string(_minutes) + ":" +
                      std::to_string(_seconds);
  overlay.label({x, 25, w, h}, clock);
}

}  // namespace bus
