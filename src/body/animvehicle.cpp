/*
 * Connects the cabin panel's operations to the player's bus. `onBegin` looks up the collaborators
 * by tag and by object name; the operations then flip a flag here, set an animator's bool, or act
 * directly on the lamps, signals, tank and accessories. `onFrame` passes the wiper, mirror and
 * engine flags on, moves the follower, and last lights the button lamps from the state it reads
 * back. Each collaborator is tested before use, so a missing one costs only its own effect.
 */
#include "body/animvehicle.h"

#include "body/kumpulanacc.h"
#include "body/lightsystem.h"
#include "body/rainglass.h"
#include "body/sein.h"
#include "body/spion.h"
#include "driving/VehicleAudio2017.h"
#include "driving/kmh.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AudioClip.h"

namespace bus {

void animvehicle::describe(ClassBuilder<animvehicle>& c) {
  c.field("followplayer", &animvehicle::followplayer)
      .field("animdoor", &animvehicle::animdoor)
      .field("sen", &animvehicle::sen)
      .field("spiononoff", &animvehicle::spiononoff)
      .field("player", &animvehicle::player)
      .field("light", &animvehicle::light)
      .field("wiper", &animvehicle::wiper)
      .field("playeraudio", &animvehicle::playeraudio)
      .field("tombol", &animvehicle::tombol)
      .field("startengine", &animvehicle::startengine)
      .field("startaudio", &animvehicle::startaudio)
      .field("offaudio", &animvehicle::offaudio)
      .field("glassujan", &animvehicle::glassujan)
      .field("pass", &animvehicle::pass)
      .field("bensin", &animvehicle::bensin)
      .field("acc", &animvehicle::acc)
      .field("doorLamp", &animvehicle::doorLamp)
      .field("wiperLamp", &animvehicle::wiperLamp)
      .field("mirrorLamp", &animvehicle::mirrorLamp)
      .field("headlightLamp", &animvehicle::headlightLamp)
      .field("highBeamLamp", &animvehicle::highBeamLamp)
      .field("lowBeamLamp", &animvehicle::lowBeamLamp)
      .field("brakeLampOn", &animvehicle::brakeLampOn)
      .field("brakeLampOff", &animvehicle::brakeLampOff)
      .field("leftLamp", &animvehicle::leftLamp)
      .field("rightLamp", &animvehicle::rightLamp)
      .field("hazardLamp", &animvehicle::hazardLamp)
      .field("signalOffLamp", &animvehicle::signalOffLamp)
      .field("_door", &animvehicle::_door)
      .field("_wiper", &animvehicle::_wiper)
      .field("_engine", &animvehicle::_engine)
      .field("_spion", &animvehicle::_spion)
      .field("_pass", &animvehicle::_pass)
      .op("door", &animvehicle::door)
      .op("wipe", &animvehicle::wipe)
      .op("engineonoff", &animvehicle::engineonoff)
      .op("spion", &animvehicle::spion)
      .op("HL", &animvehicle::HL)
      .op("dimnyala", &animvehicle::dimnyala)
      .op("dimmati", &animvehicle::dimmati)
      .op("remon", &animvehicle::remon)
      .op("remoff", &animvehicle::remoff)
      .op("bahaya", &animvehicle::bahaya)
      .op("seinl", &animvehicle::seinl)
      .op("seinr", &animvehicle::seinr)
      .op("seinoff", &animvehicle::seinoff)
      .op("passmasuk", &animvehicle::passmasuk)
      .op("passkeluar", &animvehicle::passkeluar)
      .op("isibensin", &animvehicle::isibensin)
      .op("accoff", &animvehicle::accoff);
}

namespace {

/// Component T of the active object called `name`, or null.
template <class T>
T* onNamed(const Scene& scene, const char* name) {
  // Only active objects are found, and the lookup runs once at begin: an object activated later is
  // not picked up by `onFrame`.
  GameObject* o = scene.find(name);
  return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

void animvehicle::onBegin() {
  Scene& s = scene();
  GameObject* vehicle = s.findWithTag("Player");
  // The lookups overwrite these fields even when they find nothing, so values set through
  // `describe` do not last past begin. The follower, the button list, the indicator objects and
  // the lamps are left as they were set.
  bensin = vehicle ? vehicle->getComponent<kmh>() : nullptr;
  acc = vehicle ? vehicle->getComponent<kumpulanacc>() : nullptr;
  playeraudio = vehicle ? vehicle->getComponent<VehicleAudio2017>() : nullptr;
  animdoor = onNamed<Animator>(s, "animdoor");
  sen = onNamed<sein>(s, "sein");
  // Qualified because inside this class plain `spion` means the member function.
  spiononoff = onNamed<bus::spion>(s, "spion");
  player = vehicle ? Ref<Transform>(vehicle->transform()) : nullptr;
  light = onNamed<lightsystem>(s, "Light");
  wiper = onNamed<Animator>(s, "wiper");
  pass = onNamed<Animator>(s, "penumpang");
  glassujan = onNamed<rainglass>(s, "glassrain");
}

void animvehicle::onFrame() {
  // Applied from the flag every frame, so the glass shows its wet look from the first frame, while
  // `_wiper` is still false.
  if (rainglass* g = glassujan.get()) {
    if (_wiper)
      g->reda();
    else
      g->hujan();
  }
  if (bus::spion* m = spiononoff.get()) {
    if (_spion)
      m->spionon();
    else
      m->spionoff();
  }
  Transform* follower = followplayer.get();
  Transform* vehicle = player.get();
  // Copies the position only; the follower keeps its own rotation.
  if (follower && vehicle) follower->setPosition(vehicle->position());

  if (VehicleAudio2017* audio = playeraudio.get()) {
    if (_engine)
      audio->engineon();
    else
      audio->engineoff();
  }
  // The two indicators take opposite states, so one of them is on whichever way `_engine` stands.
  setActive(startaudio, _engine);
  setActive(offaudio, !_engine);
  for (const Ref<GameObject>& b : tombol) setActive(b, _engine);
  // Comes last, so the lamps show the flags as they were applied in this frame.
  showSwitches();
}

void animvehicle::showSwitches() {
  auto lamp = [](const Ref<GameObject>& l, bool on) {
    // Writes only on a change, so a lamp already in the right state gets no call.
    if (GameObject* o = l.get(); o && o->activeSelf() != on) o->setActive(on);
  };
  // Reads the object's own active flag, whatever its parents' state.
  auto shown = [](const Ref<GameObject>& o) { return o.get() && o->activeSelf(); };
  lamp(doorLamp, _door);
  lamp(wiperLamp, _wiper);
  lamp(mirrorLamp, _spion);
  const lightsystem* l = light.get();
  lamp(headlightLamp, l && l->_headlight);
  lamp(highBeamLamp, l && l->_dim);
  // Each pair needs the light system: with it exactly one of the high and low beam lamps is lit,
  // without it neither. The brake pair works the same way.
  lamp(lowBeamLamp, l && !l->_dim);
  lamp(brakeLampOn, l && l->_brake);
  lamp(brakeLampOff, l && !l->_brake);
  const sein* s = sen.get();
  // The signal state is kept nowhere but in which of these objects is active, so it is read back
  // from them.
  bool hazard = s && shown(s->hazzard), left = s && shown(s->senl), right = s && shown(s->senr);
  lamp(hazardLamp, hazard);
  lamp(leftLamp, left);
  lamp(rightLamp, right);
  // Lit only when a signal switch exists and none of its three objects is on.
  lamp(signalOffLamp, s && !hazard && !left && !right);
}

// The animator is told here and not in `onFrame`, so writing `_door` directly would leave the door
// unmoved. `StopRiders::doorOpen` reads the flag, which flips even without an animator.
void animvehicle::door() {
  _door = !_door;
  if (Animator* a = animdoor.get()) a->SetBool("door", _door);
}

// The blades start at once; the glass follows from the flag at the next `onFrame`.
void animvehicle::wipe() {
  _wiper = !_wiper;
  if (Animator* a = wiper.get()) a->SetBool("wiper", _wiper);
}

// One button toggles the headlights, while beam and brake have separate on and off operations that
// can be repeated without effect.
void animvehicle::HL() {
  if (lightsystem* l = light.get()) l->_headlight = !l->_headlight;
}
void animvehicle::dimnyala() {
  if (lightsystem* l = light.get()) l->_dim = true;
}
void animvehicle::dimmati() {
  if (lightsystem* l = light.get()) l->_dim = false;
}
void animvehicle::remon() {
  if (lightsystem* l = light.get()) l->_brake = true;
}
void animvehicle::remoff() {
  if (lightsystem* l = light.get()) l->_brake = false;
}

// Each signal replaces the one before it. Pressing the same one again does not end it; that takes
// `seinoff`.
void animvehicle::bahaya() {
  if (sein* s = sen.get()) s->bahaya();
}
void animvehicle::seinl() {
  if (sein* s = sen.get()) s->left();
}
void animvehicle::seinr() {
  if (sein* s = sen.get()) s->right();
}
void animvehicle::seinoff() {
  if (sein* s = sen.get()) s->mati();
}

// Called by a stop's zone as the bus drives in; the bool then holds until `passkeluar` clears it.
void animvehicle::passmasuk() {
  if (Animator* a = pass.get()) a->SetBool("pass", true);
}
void animvehicle::passkeluar() {
  if (Animator* a = pass.get()) a->SetBool("pass", false);
}

// Fills to the top in one step, whatever the level was. `bensin` is the component here and the
// level inside it.
void animvehicle::isibensin() {
  if (kmh* k = bensin.get()) k->bensin = k->max;
}

void animvehicle::accoff() {
  if (kumpulanacc* a = acc.get()) a->accoff();
}

}  // namespace bus
