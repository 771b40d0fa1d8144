#include "missions/TrailerConnection.h"

#include <algorithm>

#include "cameras/CameraManager.h"
#include "driving/FlashLight.h"
#include "driving/Trailer.h"
#include "driving/VehicleController2017.h"
#include "missions/CheckpointManager.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Light.h"

namespace bus {

void TrailerConnection::describe(ClassBuilder<TrailerConnection>& c) {
  c.field("cJoint", &TrailerConnection::cJoint)
      .field("connectionName", &TrailerConnection::connectionName)
      .field("connectionSound", &TrailerConnection::connectionSound)
      .field("player", &TrailerConnection::player)
      .field("brakeLights", &TrailerConnection::brakeLights)
      .field("reverseLights", &TrailerConnection::reverseLights)
      .field("flashLights", &TrailerConnection::flashLights);
}

void TrailerConnection::onBegin() {
  if (GameObject* p = scene().findWithTag("Player")) player = p->getComponent<RigidBody>();
  if (!connectionSound) connectionSound = getComponent<AudioSource>();
}

void TrailerConnection::handOver(std::vector<Ref<Light>>& vehicle, const std::vector<Ref<Light>>& ours) {
  for (std::size_t i = 0; i < 2 && i < vehicle.size() && i < ours.size(); ++i) {
    // The vehicle stops driving its own lamp here, so it must not stay lit as it was (the
    // reversing lamps are on while backing onto the trailer).
    if (Light* old = vehicle[i].get()) old->intensity = 0;
    vehicle[i] = ours[i];
  }
}

float TrailerConnection::soundLeftOnThisObject() const {
  AudioSource* s = connectionSound.get();
  if (!s || !s->isPlaying() || !s->clip) return 0;
  const Transform& at = s->transform();
  if (&at != &transform() && !at.isChildOf(transform())) return 0;
  float pitch = s->pitch > 0 ? s->pitch : 1.0f;
  return std::max(0.0f, s->clip->length / pitch - s->playbackTime());
}

void TrailerConnection::onZoneEnter(Collider& other) {
  // The literal, not connectionName: the vehicle's trigger has this name in every scene.
  if (other.gameObject().name() != "Connect_Trigger") return;
  if (auto* levels = gameObject().getComponentInParent<CheckpointManager>()) levels->NextCheckpoint();
  GameObject* trailer = cJoint.get();
  RigidBody* vehicle = player.get();
  if (trailer)
    if (auto* joint = trailer->getComponent<ConfigurableJoint>()) joint->connectedBody = player;
  // A parked trailer waits kinematic, standing level where it was put (pinned to the world it would
  // roll and sink about its pin); coupled, the hitch carries it and physics takes over.
  if (trailer)
    if (auto* body = trailer->getComponent<RigidBody>()) body->setKinematic(false);
  if (trailer && vehicle) trailer->transform().setParent(&vehicle->transform());
  if (AudioSource* s = connectionSound.get()) s->Play();
  if (trailer)
    if (auto* t = trailer->getComponent<Trailer>()) t->isActive = true;
  if (auto* cams = scene().findObjectOfType<CameraManager>()) {
    cams->canChangeCamera = true;
    cams->ActivateCam(0);
  }
  if (auto* car = gameObject().getComponentInParent<VehicleController2017>()) {
    handOver(car->brakeLights, brakeLights);
    handOver(car->reverseLights, reverseLights);
  }
  if (auto* signals = other.gameObject().getComponentInParent<FlashLight>())
    handOver(signals->flashLights, flashLights);
  // Gone at once so that it never couples twice; the object itself stays until its sound is done.
  scene().destroy(gameObject(), soundLeftOnThisObject());
  scene().destroyImmediate(*this);
}

}  // namespace bus
