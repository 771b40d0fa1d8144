#pragma once
// VehicleAudio2017: the engine loop whose pitch follows the controller's revolutions, the crash
// sound on hard impacts, and the ignition's engine on / off. Silent in the garage.

#include <memory>
#include <string>

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class AudioSource;
struct AudioClip;
class VehicleController2017;

class VehicleAudio2017 : public SceneComponent {
 public:
  std::shared_ptr<AudioClip> EngineTurbo;
  /// Created at start for the gear-shift clip.
  Ref<AudioSource> gearSource;
  std::shared_ptr<AudioClip> gearShiftClip;
  float gearVolume = 1.0f;
  float pitchMultiplier = 1.0f;
  /// Pitch at no revolutions and at full revolutions (also its upper bound).
  float PitchMin = 0.4343f;
  float PitchMax = 1.7f;
  /// The first source on the object: the engine loop.
  Ref<AudioSource> audioSource;
  Ref<VehicleController2017> m_CarController;
  /// Relative impact speed, m/s, above which the crash sound plays.
  float crashVelocity = 10;
  std::string garageSceneName = "Garage";
  Ref<AudioSource> crashSound;

  void onBegin() override;
  void onFrame() override;
  void onHit(const Collision& hit) override;

  void engineon();
  void engineoff();
  void ChangeGear();
  float ULerp(float from, float to, float value) { return (1.0f - value) * from + value * to; }

  static void describe(ClassBuilder<VehicleAudio2017>& c);
};

}  // namespace bus
