/*
 * Plays and stops one audio source on demand. onBegin starts findSource, which looks the source up
 * by object name at the end of the frame. HornOn and HornOff do nothing while hornSource is empty.
 */
#include "driving/VehicleHorn.h"

#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"

namespace bus {

void VehicleHorn::describe(ClassBuilder<VehicleHorn>& c) {
  c.field("hornSource", &VehicleHorn::hornSource)
      .field("horn", &VehicleHorn::horn)
      .op("HornOn", &VehicleHorn::HornOn)
      .op("HornOff", &VehicleHorn::HornOff);
}

void VehicleHorn::onBegin() { startRoutine("findSource", findSource()); }

TimedRoutine VehicleHorn::findSource() {
  // The bus that carries the source is spawned during the first frame.
  co_await endOfFrame();
  GameObject* o = scene().find("HornSource");
  hornSource = o ? o->getComponent<AudioSource>() : nullptr;
}

void VehicleHorn::HornOn() {
  AudioSource* s = hornSource.get();
  // The isPlaying test lets a caller repeat HornOn while the horn is held without restarting the
  // sound.
  if (s && !s->isPlaying()) s->Play();
}

void VehicleHorn::HornOff() {
  AudioSource* s = hornSource.get();
  if (s && s->isPlaying()) s->Stop();
}

}  // namespace bus
