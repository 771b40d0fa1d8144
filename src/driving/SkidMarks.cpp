/*
 * Turns the sideways slip of one wheel into a screech and a trail. Passing the upper threshold
 * copies the mark, and on road the smoke, as children of this object; while the slip stays above
 * it, later frames detach the copies and move them to the wheel's position. Falling to the lower
 * threshold lets go of them and silences the sound.
 */
#include "driving/SkidMarks.h"

#include <cmath>
#include <cstdio>

#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/WheelCollider.h"

namespace bus {

void SkidMarks::describe(ClassBuilder<SkidMarks>& c) {
  c.field("CorrespondingCollider", &SkidMarks::CorrespondingCollider)
      .field("skidMarkTemplate", &SkidMarks::skidMarkTemplate)
      .field("onSlip", &SkidMarks::onSlip)
      .field("offSlip", &SkidMarks::offSlip)
      .field("skidSound", &SkidMarks::skidSound)
      .field("debug", &SkidMarks::debug)
      .field("skiding", &SkidMarks::skiding)
      .field("skid", &SkidMarks::skid)
      .field("road", &SkidMarks::road)
      .field("roadFX", &SkidMarks::roadFX);
}

void SkidMarks::onFrame() {
  WheelCollider* wheel = CorrespondingCollider.get();
  if (!wheel) return;
  WheelHit hit;
  bool grounded = wheel->GetGroundHit(hit);
  // A wheel in the air counts as not slipping, which ends a running skid.
  float s = grounded ? hit.sidewaysSlip : 0.0f;
  if (debug) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(s));
    log().debug(text);
  }
  // With the default thresholds a slip of 0.08 or −0.08 starts a skid, 0.04 changes nothing either
  // way, and 0.005 ends it.
  if (std::fabs(s) > onSlip) {
    if (skiding) {
      dragAlong(skid.get());
      dragAlong(road.get());
    } else {
      // The hit is filled in here as long as onSlip is not negative, because an ungrounded wheel
      // yields zero slip.
      startSkid(hit.collider);
    }
  } else if (std::fabs(s) <= offSlip) {
    if (skiding) endSkid();
    skiding = false;
    if (AudioSource* a = skidSound.get(); a && a->isPlaying()) a->Stop();
  }
}

void SkidMarks::startSkid(const Ref<Collider>& ground) {
  if (AudioSource* a = skidSound.get(); a && !a->isPlaying()) a->Play();
  GameObject* mark = skidMarkTemplate.get();
  // Without a template the skid is sound alone: skiding stays false, so this method runs again in
  // the next slipping frame, and the isPlaying test keeps the sound from restarting.
  if (!mark) return;
  Transform& at = transform();
  GameObject& copy = scene().instantiate(*mark, at.position(), at.rotation(), &at);
  copy.setName("skid");
  skid = copy;
  // A skid off the road must not pick up and drag the smoke of an earlier one.
  road.reset();
  Collider* g = ground.get();
  GameObject* fx = roadFX.get();
  if (g && fx && g->gameObject().compareTag("Road"))
    road = scene().instantiate(*fx, at.position(), at.rotation(), &at);
  skiding = true;
}

void SkidMarks::endSkid() {
  // A skid that lasted one frame has not been dragged yet: its mark still hangs on the wheel and
  // would go on drawing behind it.
  for (GameObject* o : {skid.get(), road.get()})
    if (o && o->transform().parent() == &transform()) o->transform().setParent(nullptr);
}

void SkidMarks::dragAlong(GameObject* o) {
  if (!o) return;
  // The mark is released from the wheel first, so that it no longer turns with it; from then on
  // its position is set by hand.
  o->transform().setParent(nullptr);
  o->transform().setPosition(transform().position());
}

}  // namespace bus
