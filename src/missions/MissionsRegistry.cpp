/*
 * Adds the parking mission components to the registry, pairing each class with the string that
 * scene files know it by.
 */
#include "missions/MissionsRegistry.h"

#include "missions/Checkpoint.h"
#include "missions/CheckpointManager.h"
#include "missions/CollisionItem.h"
#include "missions/CollisionItemCar.h"
#include "missions/LevelLoader.h"
#include "missions/LevelSelect.h"
#include "missions/ParkingManager.h"
#include "missions/ParkingTrigger.h"
#include "missions/Statistics.h"
#include "missions/Success.h"
#include "missions/TimeDown.h"
#include "missions/Timer.h"
#include "missions/TrailerConnection.h"
#include "missions/TriggerFrontBack.h"
#include "platform/Reflect.h"

namespace bus {

// The strings are independent of the C++ identifiers: a class can be renamed in code while its
// string stays, but a changed string no longer matches scene files that hold the old one.
void registerMissions(Registry& r) {
  r.add<ParkingManager>("ParkingManager");
  r.add<CheckpointManager>("CheckpointManager");
  r.add<Checkpoint>("Checkpoint");
  r.add<CollisionItem>("CollisionItem");
  r.add<CollisionItemCar>("CollisionItemCar");
  r.add<ParkingTrigger>("ParkingTrigger");
  r.add<TriggerFrontBack>("TriggerFrontBack");
  r.add<TimeDown>("TimeDown");
  r.add<Timer>("Timer");
  r.add<LevelSelect>("LevelSelect");
  r.add<LevelLoader>("LevelLoader");
  r.add<Success>("Success");
  r.add<Statistics>("Statistics");
  r.add<TrailerConnection>("TrailerConnection");
}

}  // namespace bus
