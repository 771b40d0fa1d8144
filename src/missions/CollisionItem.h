#pragma once
// CollisionItem: an obstacle of a parking level. A touch by the player's vehicle counts a collision
// and sounds the alarm, at most once per 3 seconds for each obstacle; the fourth fails the level.

#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class ParkingManager;

class CollisionItem : public SceneComponent {
 public:
  /// The level's referee, found at begin by the tag "Manager".
  Ref<ParkingManager> triggerManager;
  /// Cooling down after a counted hit.
  bool CanCollid = false;

  void onBegin() override;
  void onHit(const Collision& hit) override;

  static void describe(ClassBuilder<CollisionItem>& c);

 protected:
  /// What a counted hit sets off on this obstacle itself, after the manager's alarm.
  virtual void onCounted() {}

 private:
  TimedRoutine coolDown();
};

}  // namespace bus
