/*
 * Keeps the referee's tFront or tBack in step with one end of the vehicle. The flag changes only
 * on enter and exit and holds its value in between.
 */
#include "missions/TriggerFrontBack.h"

#include "missions/ParkingManager.h"
#include "platform/physics/Collider.h"

namespace bus {

void TriggerFrontBack::describe(ClassBuilder<TriggerFrontBack>& c) {
  c.field("manager", &TriggerFrontBack::manager).field("triggerType", &TriggerFrontBack::triggerType);
}

void TriggerFrontBack::onZoneEnter(Collider& other) { mark(other, true); }
void TriggerFrontBack::onZoneExit(Collider& other) { mark(other, false); }

void TriggerFrontBack::mark(Collider& other, bool inside) {
  ParkingManager* m = manager.get();
  if (!m) return;
  const GameObject& o = other.gameObject();
  // The volume's type and the collider's tag must agree: a "Back" collider crossing a Front volume
  // changes nothing.
  if (triggerType == TriggerType::Front && o.compareTag("Front")) m->tFront = inside;
  if (triggerType == TriggerType::Back && o.compareTag("Back")) m->tBack = inside;
}

}  // namespace bus
