/*
 * Steps a small state machine for each figure at a stop, once a frame from `onFrame`. Zone events
 * count the player's colliders inside and remember the bus's transform; `doorOpen` combines that
 * with the panel's door flag, and one shared clock, `sinceLast_`, spaces the departures. Where
 * riders board, figures go from Waiting through ToBus to Gone and are reset to Waiting together;
 * where riders leave, they go from Gone through Off to Standing and back. `onBegin` has to come
 * first, since it records the home each figure walks back to.
 */
#include "body/StopRiders.h"

#include "body/BusRide.h"
#include "body/animvehicle.h"
#include "body/passanger.h"
#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"

namespace bus {

void StopRiders::describe(ClassBuilder<StopRiders>& c) {
  c.field("ride", &StopRiders::ride)
      .field("stop", &StopRiders::stop)
      .field("riders", &StopRiders::riders)
      .field("fare", &StopRiders::fare)
      .field("walkSpeed", &StopRiders::walkSpeed)
      .field("spacing", &StopRiders::spacing)
      .field("refillSeconds", &StopRiders::refillSeconds)
      .field("frontDoor", &StopRiders::frontDoor)
      .field("rearDoor", &StopRiders::rearDoor);
}

bool StopRiders::boarding() const {
  const passanger* s = stop.get();
  return s && s->_pass;
}

bool StopRiders::doorOpen() const {
  if (!BusIn()) return false;
  const passanger* s = stop.get();
  const animvehicle* panel = s ? s->anim.get() : nullptr;
  return !panel || panel->_door;
}

// Worked out from the bus's transform at each call, so a rider on the way keeps heading for the
// door if the bus rolls on.
Vec3 StopRiders::door(Vec3 local) const {
  const Transform* b = bus_.get();
  return b ? b->transformPoint(local) : Vec3{};
}

void StopRiders::place(Figure& f, State s, bool shown) {
  f.state = s;
  if (GameObject* o = f.object.get()) o->setActive(shown);
}

bool StopRiders::walk(Figure& f, Vec3 to, float dt) {
  GameObject* o = f.object.get();
  // A figure without an object counts as arrived, so its state still moves on.
  if (!o) return true;
  Vec3 at = o->transform().position();
  to.y = at.y;
  // Never steps past the target: at 1.5 m/s a frame of 0.02 s moves 3 cm, and the last step lands
  // on it.
  Vec3 step = Vec3::MoveTowards(at, to, walkSpeed * dt);
  Vec3 heading = step - at;
  // Too short a step gives no direction to face, so the figure keeps its rotation.
  if (heading.magnitude() > 1e-4f) o->transform().setRotation(Quat::LookRotation(heading.normalized()));
  o->transform().setPosition(step);
  return Vec3::Distance(step, to) < 1e-3f;
}

int StopRiders::Waiting() const {
  int n = 0;
  for (const Figure& f : figures_) n += f.state == State::Waiting || f.state == State::ToBus ? 1 : 0;
  return n;
}

void StopRiders::onBegin() {
  if (!stop.get()) stop = gameObject().getComponent<passanger>();
  figures_.clear();
  bool board = boarding();
  for (const Ref<GameObject>& r : riders) {
    GameObject* o = r.get();
    if (!o) continue;
    Figure f{r, o->transform().position()};
    place(f, board ? State::Waiting : State::Gone, board);
    figures_.push_back(f);
  }
  sinceLast_ = spacing;
}

void StopRiders::onFrame() {
  float dt = time().deltaTime;
  sinceLast_ += dt;
  sinceGone_ = BusIn() ? 0 : sinceGone_ + dt;
  bool open = doorOpen();
  BusRide* r = ride.get();
  bool due = open && r && sinceLast_ >= spacing;

  if (boarding()) {
    int walking = 0;
    for (const Figure& f : figures_) walking += f.state == State::ToBus ? 1 : 0;
    // Riders still walking count as seated: with 30 seats, 28 aboard and 2 walking, nobody else
    // sets off.
    if (due && r->aboard + walking < r->seats) {
      for (Figure& f : figures_)
        if (f.state == State::Waiting) {
          f.state = State::ToBus;
          sinceLast_ = 0;
          break;
        }
    }
    for (Figure& f : figures_) {
      if (f.state != State::ToBus) continue;
      // The bus gone or its door shut: back to the shelter to wait.
      if (!open || !r) {
        if (walk(f, f.home, dt)) f.state = State::Waiting;
      } else if (walk(f, door(frontDoor), dt)) {
        // A refused rider is put straight back at the shelter and may try again later.
        if (r->Board()) {
          place(f, State::Gone, false);
        } else if (GameObject* o = f.object.get()) {
          o->transform().setPosition(f.home);
          f.state = State::Waiting;
        }
      }
    }
    // Refills only once nobody is waiting or walking, so the whole group comes back at once.
    if (!BusIn() && sinceGone_ > refillSeconds && Waiting() == 0) {
      for (Figure& f : figures_) {
        if (GameObject* o = f.object.get()) o->transform().setPosition(f.home);
        place(f, State::Waiting, true);
      }
    }
    return;
  }

  if (due && r->aboard > 0) {
    Figure* free = nullptr;
    // A hidden figure is used first, then one already standing at the shelter. With all of them
    // still walking nobody gets off, and the clock is left due for the next frame.
    for (Figure& f : figures_)
      if (f.state == State::Gone && !free) free = &f;
    for (Figure& f : figures_)
      if (f.state == State::Standing && !free) free = &f;
    // Without figures to show them, riders still get off and pay.
    if (free || figures_.empty()) {
      r->Alight(fare);
      sinceLast_ = 0;
    }
    if (free) {
      if (GameObject* o = free->object.get()) o->transform().setPosition(door(rearDoor));
      place(*free, State::Off, true);
      // Stepping down to the level they stand on at the shelter.
      if (GameObject* o = free->object.get()) {
        Vec3 p = o->transform().position();
        p.y = free->home.y;
        o->transform().setPosition(p);
      }
    }
  }
  for (Figure& f : figures_) {
    if (f.state == State::Off && walk(f, f.home, dt)) f.state = State::Standing;
    if (f.state == State::Standing && !BusIn() && sinceGone_ > refillSeconds) place(f, State::Gone, false);
  }
}

void StopRiders::onZoneEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  // The first rider moves a moment after the bus has come in.
  if (inside_++ == 0) sinceLast_ = 0;
  bus_ = other.gameObject().transform();
}

void StopRiders::onZoneExit(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (inside_ > 0) --inside_;
}

}  // namespace bus
