/*
 * Hands the driving component types to a Registry, pairing each type with a text name so that
 * scene files can refer to it. Every class header is included because add is instantiated with the
 * class itself. The list keeps no state of its own and does nothing until registerDriving is
 * called.
 */
#include "driving/DrivingRegistry.h"

#include "driving/ControllSelection.h"
#include "driving/FlashLight.h"
#include "driving/GearDisplay.h"
#include "driving/InputSystem.h"
#include "driving/ParkingBrakeHint.h"
#include "driving/ParkingBrakeLamp.h"
#include "driving/SkidMarks.h"
#include "driving/SmoothFollow.h"
#include "driving/SteeringWheel.h"
#include "driving/Trailer.h"
#include "driving/TrailerCamera.h"
#include "driving/UpgradeLoader.h"
#include "driving/VehicleAudio2017.h"
#include "driving/VehicleController2017.h"
#include "driving/VehicleHorn.h"
#include "driving/VehicleLoader.h"
#include "driving/fuel.h"
#include "driving/kmh.h"
#include "driving/spbu.h"
#include "driving/uibutton.h"
#include "platform/Reflect.h"

namespace bus {

// Each string repeats its class name letter for letter, including the lower-case ones such as
// "kmh" and "uibutton". A renamed class needs its string kept as long as scene files use it.
void registerDriving(Registry& r) {
  r.add<VehicleController2017>("VehicleController2017");
  r.add<VehicleAudio2017>("VehicleAudio2017");
  r.add<VehicleHorn>("VehicleHorn");
  r.add<SteeringWheel>("SteeringWheel");
  r.add<InputSystem>("InputSystem");
  r.add<ControllSelection>("ControllSelection");
  r.add<uibutton>("uibutton");
  r.add<kmh>("kmh");
  r.add<GearDisplay>("GearDisplay");
  r.add<ParkingBrakeLamp>("ParkingBrakeLamp");
  r.add<ParkingBrakeHint>("ParkingBrakeHint");
  r.add<fuel>("fuel");
  r.add<spbu>("spbu");
  r.add<SkidMarks>("SkidMarks");
  r.add<Trailer>("Trailer");
  r.add<TrailerCamera>("TrailerCamera");
  r.add<FlashLight>("FlashLight");
  r.add<SmoothFollow>("SmoothFollow");
  r.add<UpgradeLoader>("UpgradeLoader");
  r.add<VehicleLoader>("VehicleLoader");
}

}  // namespace bus
