#include "body/audioterm.h"

#include "platform/Reflect.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"

namespace bus {

void audioterm::describe(ClassBuilder<audioterm>& c) {
  c.field("aud", &audioterm::aud).field("sause", &audioterm::sause);
}

void audioterm::onZoneEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  // A one-shot: whatever the source already plays goes on.
  if (AudioSource* source = sause.get()) source->PlayOneShot(aud);
}

}  // namespace bus
