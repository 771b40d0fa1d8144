/*
 * Runs the engine loop on an audio source found on the object and the gear-shift clip on a second
 * source created in onBegin. onFrame turns the controller's Revs into pitch, onHit plays the crash
 * source, and engineon and engineoff change only the loop's volume. The controller also writes
 * that volume during gear changes.
 */
#include "driving/VehicleAudio2017.h"

#include <algorithm>

#include "driving/VehicleController2017.h"
#include "platform/Reflect.h"
#include "platform/Services.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"

namespace bus {

void VehicleAudio2017::describe(ClassBuilder<VehicleAudio2017>& c) {
  c.field("EngineTurbo", &VehicleAudio2017::EngineTurbo)
      .field("gearSource", &VehicleAudio2017::gearSource)
      .field("gearShiftClip", &VehicleAudio2017::gearShiftClip)
      .field("gearVolume", &VehicleAudio2017::gearVolume)
      .field("pitchMultiplier", &VehicleAudio2017::pitchMultiplier)
      .field("PitchMin", &VehicleAudio2017::PitchMin)
      .field("PitchMax", &VehicleAudio2017::PitchMax)
      .field("audioSource", &VehicleAudio2017::audioSource)
      .field("m_CarController", &VehicleAudio2017::m_CarController)
      .field("crashVelocity", &VehicleAudio2017::crashVelocity)
      .field("garageSceneName", &VehicleAudio2017::garageSceneName)
      .field("crashSound", &VehicleAudio2017::crashSound)
      .op("engineon", &VehicleAudio2017::engineon)
      .op("engineoff", &VehicleAudio2017::engineoff)
      .op("ChangeGear", &VehicleAudio2017::ChangeGear)
      .op("ULerp", &VehicleAudio2017::ULerp);
}

void VehicleAudio2017::onBegin() {
  m_CarController = getComponent<VehicleController2017>();

  AudioSource& gear = gameObject().addComponent<AudioSource>();
  gear.loop = false;
  gear.playOnAwake = false;
  gear.spatialBlend = 0;
  gear.volume = gearVolume;
  gearSource = gear;

  // The list searched here also holds the gear source added above, so that one is skipped by
  // address; otherwise the engine loop could end up on it.
  audioSource = nullptr;
  for (AudioSource* s : gameObject().getComponents<AudioSource>())
    if (s != &gear) {
      audioSource = s;
      break;
    }
  if (AudioSource* engine = audioSource.get()) {
    engine->clip = EngineTurbo;
    engine->loop = true;
    engine->Play();
  }

  std::string sceneName = scenes().activeSceneName();
  if (sceneName.find("Garage") != std::string::npos || sceneName == garageSceneName) {
    // The loop was started above, so it has to be stopped as well as the component disabled.
    if (AudioSource* engine = audioSource.get()) engine->Stop();
    setEnabled(false);
  }
}

void VehicleAudio2017::onFrame() {
  AudioSource* engine = audioSource.get();
  VehicleController2017* car = m_CarController.get();
  if (!engine || !car) return;
  // ULerp does not clamp, so the cap guards against Revs above 1. With the defaults, Revs 0.5
  // gives 0.5 * 0.4343 + 0.5 * 1.7 = 1.067. The multiplier applies after the cap and can take the
  // pitch past PitchMax.
  engine->pitch = std::min(PitchMax, ULerp(PitchMin, PitchMax, car->Revs)) * pitchMultiplier;
}

void VehicleAudio2017::onHit(const Collision& hit) {
  AudioSource* crash = crashSound.get();
  // A crash sound still playing is not restarted, so a burst of hits is heard as one.
  if (crash && hit.relativeVelocity.magnitude() > crashVelocity && !crash->isPlaying()) crash->Play();
}

void VehicleAudio2017::engineon() {
  if (AudioSource* engine = audioSource.get()) engine->volume = 1.0f;
}

void VehicleAudio2017::engineoff() {
  if (AudioSource* engine = audioSource.get()) engine->volume = 0.0f;
}

void VehicleAudio2017::ChangeGear() {
  if (AudioSource* gear = gearSource.get()) gear->PlayOneShot(gearShiftClip);
}

}  // namespace bus
