/*
 * Adds the camera component classes to the registry, each under a string equal to its C++ name.
 * OrbitCamera is not among them because it is abstract; the three cameras derived from it are
 * added instead.
 */
#include "cameras/CamerasRegistry.h"

#include "cameras/CameraManager.h"
#include "cameras/CameraMove.h"
#include "cameras/CameraSwitch.h"
#include "cameras/DragCamera.h"
#include "cameras/GarageCamera.h"
#include "cameras/MenuCamera.h"
#include "cameras/MirrorReflection.h"
#include "cameras/SmoothFollow1.h"
#include "cameras/SmoothFollow2.h"
#include "cameras/cameracabin.h"
#include "cameras/cameragarasi.h"
#include "cameras/cameraposition.h"
#include "platform/Reflect.h"

namespace bus {

void registerCameras(Registry& r) {
  // The string is independent of the C++ identifier, so renaming a class does not change the name
  // that scene files use.
  r.add<CameraMove>("CameraMove");
  r.add<cameracabin>("cameracabin");
  r.add<cameragarasi>("cameragarasi");
  r.add<CameraManager>("CameraManager");
  r.add<CameraSwitch>("CameraSwitch");
  r.add<cameraposition>("cameraposition");
  r.add<DragCamera>("DragCamera");
  r.add<MenuCamera>("MenuCamera");
  r.add<GarageCamera>("GarageCamera");
  r.add<SmoothFollow1>("SmoothFollow1");
  r.add<SmoothFollow2>("SmoothFollow2");
  r.add<MirrorReflection>("MirrorReflection");
}

}  // namespace bus
