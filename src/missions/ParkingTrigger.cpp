/*
 * Turns contact with one corner volume into a flag on the referee. Stay sets the flag again on
 * each report, so when the trailer leaves while the vehicle is still inside, the vehicle's next
 * report restores what the exit cleared.
 */
#include "missions/ParkingTrigger.h"

#include "missions/ParkingManager.h"
#include "platform/Reflect.h"
#include "platform/physics/Collider.h"

namespace bus {

void ParkingTrigger::describe(ClassBuilder<ParkingTrigger>& c) {
  c.field("tNum", &ParkingTrigger::tNum).field("tManager", &ParkingTrigger::tManager);
}

void ParkingTrigger::onZoneStay(Collider& other) { mark(other, true); }
void ParkingTrigger::onZoneExit(Collider& other) { mark(other, false); }

void ParkingTrigger::mark(Collider& other, bool inside) {
  const GameObject& o = other.gameObject();
  if (!o.compareTag("Player") && !o.compareTag("Trailer")) return;
  ParkingManager* m = tManager.get();
  if (!m) return;
  // A tNum outside 1 to 4, the default 0 included, writes no flag.
  switch (tNum) {
    case 1:
      m->t0 = inside;
      break;
    case 2:
      m->t1 = inside;
      break;
    case 3:
      m->t2 = inside;
      break;
    case 4:
      m->t3 = inside;
      break;
    default:
      break;
  }
}

}  // namespace bus
