/*
 * Moves a chase camera in two stages: a start routine that finds the vehicle and prepares the
 * scene, and a frame step that eases view angle, heading and height towards values taken from the
 * vehicle. Until the routine has set target and body, the frame step does nothing. The routine
 * also uses a stored marker to tell a fresh entry from the reload it causes itself.
 */
#include "driving/SmoothFollow.h"

#include <cmath>

#include "cameras/CameraClearance.h"
#include "driving/VehicleController2017.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "state/Resolutions.h"
#include "state/StoredKeys.h"

namespace bus {

namespace {
constexpr float kMphPerMetrePerSecond = 2.2369363f;
constexpr float kWideAspect = 1.7777778f;
/// Above this speed (m/s) the camera turns after the vehicle at the full rate.
constexpr float kFullTurnSpeed = 40.0f / 3.0f;
constexpr float kFullRotationDamping = 3;
/// "Loaded" holds one of these: the scene has just been reloaded, or was entered afresh.
constexpr int kReloaded = 3;
constexpr int kSettled = 7;
}  // namespace

void SmoothFollow::describe(ClassBuilder<SmoothFollow>& c) {
  c.field("currentCamera", &SmoothFollow::currentCamera)
      .field("target", &SmoothFollow::target)
      .field("distance", &SmoothFollow::distance)
      .field("height", &SmoothFollow::height)
      .field("heightDamping", &SmoothFollow::heightDamping)
      .field("rotationDamping", &SmoothFollow::rotationDamping)
      .field("offset", &SmoothFollow::offset)
      .field("carRigidBody", &SmoothFollow::carRigidBody)
      .field("minFov", &SmoothFollow::minFov)
      .field("maxFov", &SmoothFollow::maxFov)
      .field("brakeFov", &SmoothFollow::brakeFov)
      .field("isBraking", &SmoothFollow::isBraking)
      .field("speed", &SmoothFollow::speed)
      .field("speedDamp", &SmoothFollow::speedDamp)
      .field("vehicleController", &SmoothFollow::vehicleController);
}

void SmoothFollow::onBegin() { startRoutine("start", start()); }

TimedRoutine SmoothFollow::start() {
  currentCamera = getComponent<Camera>();
  // The bus is spawned during the first frame.
  co_await endOfFrame();
  GameObject* player = scene().findWithTag("Player");
  // Without a player the routine ends here, so neither the screen mode nor the reload is handled.
  if (!player) co_return;
  target = &player->transform();
  carRigidBody = player->getComponent<RigidBody>();
  vehicleController = player->getComponent<VehicleController2017>();

  // A stored height that matches no known mode leaves resolution and aspect as they are.
  if (std::optional<ScreenMode> mode = screenModeOfHeight(store().getInt(keys::Resolution))) {
    app().setResolution(mode->width, mode->height, true);
    if (Camera* cam = currentCamera.get()) cam->aspect = kWideAspect;
  }

  // On a fresh entry the marker is not 3, so the scene is loaded again and 3 is stored. The
  // reloaded scene finds 3, stores 7 and stays, which makes the next entry count as fresh again.
  if (store().getInt(keys::Loaded) == kReloaded) {
    store().setInt(keys::Loaded, kSettled);
    co_return;
  }
  scenes().loadScene(scenes().activeSceneName());
  store().setInt(keys::Loaded, kReloaded);
}

void SmoothFollow::onFrame() {
  Transform* car = target.get();
  RigidBody* body = carRigidBody.get();
  if (!car || !body) return;
  float dt = time().deltaTime;
  float v = body->velocity().magnitude();
  speed = v * kMphPerMetrePerSecond;

  if (Camera* cam = currentCamera.get()) {
    // At 10 m/s, about 22.4 mph, the goal is 60 + 4.5 degrees. With speedDamp 30 and 60 frames per
    // second, one frame covers half of the remaining gap.
    float fov = Lerp(cam->fieldOfView, minFov + std::fabs(speed / 5.0f), dt * speedDamp);
    cam->fieldOfView = Clamp(fov, minFov, maxFov);
  }

  // Only the heading is taken, so pitch and roll of the vehicle on bumps do not swing the camera.
  float carYaw = car->eulerAngles().y;
  Vec3 look = car->position() + Quat::Euler(0, carYaw, 0) * offset;
  float wantedHeight = look.y + height;
  // The rate grows with speed: 0 at rest, 1.5 at about 6.7 m/s and 3 at about 13.3. A standing
  // vehicle therefore does not pull the camera round.
  rotationDamping = Lerp(0, kFullRotationDamping, v / kFullTurnSpeed);

  Transform& self = transform();
  // Angles wrap at 360 degrees, so a plain Lerp from 350 to 10 would swing the long way round.
  float yaw = LerpAngle(self.eulerAngles().y, carYaw, rotationDamping * dt);
  float h = Lerp(self.position().y, wantedHeight, heightDamping * dt);
  Vec3 pos = look - Quat::Euler(0, yaw, 0) * Vec3::forward() * distance;
  // The step back is horizontal, so the eased height replaces the look point's height without
  // altering the distance behind.
  pos.y = h;
  // After a crash the bus may stop nose to a wall with the camera swung behind it, or into a house.
  self.setPosition(clearance_.of(physics(), look, pos));
  // Aimed after the move, because the direction depends on the final position.
  self.lookAt(look, Vec3::up());
}

}  // namespace bus
