#pragma once
// DayNightCycle: the game clock of the driving world. It sits on the sun, fades the sun and the
// ambient light toward the phase of the day, blends the two skies and shows the day and time.

#include <cstdint>

#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/SceneComponent.h"

namespace bus {

class Animator;

class DayNightCycle : public SceneComponent {
 public:
  enum class DayPhases : std::int32_t { Dawn = 0, Day = 1, Dusk = 2, Night = 3 };

  /// Gets "on" true when dusk begins and false when day begins.
  Ref<Animator> anim;
  int _days = 0;
  /// 0 … 23.
  int _hours = 0;
  /// Ten steps make an hour.
  int _minutes = 0;
  int _seconds = 0;
  /// Seconds toward the next minute step.
  float _counter = 0;
  int _dawnStartTime = 6;
  int _dayStartTime = 8;
  int _duskStartTime = 18;
  int _nightStartTime = 20;
  /// Sun intensity change per second.
  float _sunDimTime = 0.01f;
  float _dawnSunIntensity = 0.5f;
  float _daySunIntensity = 1.0f;
  float _duskSunIntensity = 0.25f;
  float _nightSunIntensity = 0;
  /// Ambient intensity change per second.
  float _ambientDimTime = 0.0001f;
  float _dawnAmbientIntensity = 0.5f;
  float _dayAmbientIntensity = 1.0f;
  float _duskAmbientIntensity = 0.25f;
  float _nightAmbientIntensity = 0;
  float _dawnSkyboxBlendFactor = 0.5f;
  float _daySkyboxBlendFactor = 1.0f;
  float _duskSkyboxBlendFactor = 0.25f;
  float _nightSkyboxBlendFactor = 0;
  float _skyboxBlendFactor = 0;
  /// Blend change per second.
  float _skyboxBlendSpeed = 0.01f;
  /// Pixels.
  int _guiWidth = 100;
  int _guiHeight = 20;
  DayPhases _dayPhases = DayPhases::Dawn;

  void onCreate() override;
  void onBegin() override;
  void onFrame() override;
  void onOverlayDraw(Overlay& overlay) override;

  void SecondsCounter();
  void MinutesCounter();
  void HoursCounter();
  void DayCounter();
  void Dawn();
  void Day();
  void Dusk();
  void Night();
  void UpdateSkybox();
  /// Runs the current phase once a frame, for as long as the component lives.
  TimedRoutine TimeOfDayFiniteStateMachine();

  static void describe(ClassBuilder<DayNightCycle>& c);

 private:
  /// One fade step of the sun and the ambient light toward a phase's values.
  void rise(float sunTarget, float ambientTarget);
  void fall(float sunTarget, float ambientTarget);
  void setOn(bool on);
};

template <>
struct EnumNames<DayNightCycle::DayPhases> {
  static constexpr const char* type = "DayPhases";
  static constexpr std::array names{"Dawn", "Day", "Dusk", "Night"};
};

}  // namespace bus
