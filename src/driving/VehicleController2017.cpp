/*
 * Drives the bus from the inputs that Move stores. Each frame onFrame first runs VehicleEngine,
 * which sets revolutions, drag, motor torque, steering, brakes and lamps from the speed and
 * direction of the frame before; it then refreshes velocity, currentSpeed, localVel and reversing
 * from the body and poses the wheels. The GearChanging routine, started in onBegin, runs beside
 * this and picks currentGear, which VehicleEngine reads for torque and revolutions.
 */
#include "driving/VehicleController2017.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "driving/VehicleAudio2017.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/assets/Material.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "state/StoredKeys.h"

namespace bus {

namespace {
// A mile is 1609.344 m, so the factor is 3600 / 1609.344.
constexpr float kMphPerMetrePerSecond = 2.2369363f;
constexpr float kLowDrag = 0.03f;
constexpr float kTopSpeedDrag = 0.3f;
/// Throttle within ± this counts as no pedal.
constexpr float kPedalDeadZone = 0.07f;
// Slower than this along its length (m/s) a bus stands: a standing bus has no motion for the pedal
// to oppose, and the settling of its springs must not read as rolling.
constexpr float kStandstill = 0.05f;
/// The cabin wheel turns this many times the road-wheel angle.
constexpr float kSteeringWheelRatio = 7.0f;
constexpr float kSteeringWheelTilt = 65.0f;
constexpr float kGearCheckSeconds = 0.01f;
std::string fixed(float v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  return buf;
}
}  // namespace

void VehicleController2017::describe(ClassBuilder<VehicleController2017>& c) {
  using V = VehicleController2017;
  c.field("canControll", &V::canControll)
      .field("Wheel_Colliders", &V::Wheel_Colliders)
      .field("Wheel_Transforms", &V::Wheel_Transforms)
      .field("steeringWheel", &V::steeringWheel)
      .field("currentSpeed", &V::currentSpeed)
      .field("enginePower", &V::enginePower)
      .field("brakePower", &V::brakePower)
      .field("gearsPower", &V::gearsPower)
      .field("COM", &V::COM)
      .field("maxSteer", &V::maxSteer)
      .field("maxSpeed", &V::maxSpeed)
      .field("throttleInput", &V::throttleInput)
      .field("steerInput", &V::steerInput)
      .field("handBrake", &V::handBrake)
      .field("velocity", &V::velocity)
      .field("localVel", &V::localVel)
      .field("reversing", &V::reversing)
      .field("rigid", &V::rigid)
      .field("numberOfGears", &V::numberOfGears)
      .field("currentGear", &V::currentGear)
      .field("GearFactor", &V::GearFactor)
      .field("Revs", &V::Revs)
      .field("GearShiftDelay", &V::GearShiftDelay)
      .field("audioCar", &V::audioCar)
      .field("brakeLights", &V::brakeLights)
      .field("reverseLights", &V::reverseLights)
      .field("lightMaterial", &V::lightMaterial)
      .field("nextGearSpeed", &V::nextGearSpeed)
      .op("Move", &V::Move)
      .op("LightIntensity", &V::LightIntensity)
      .op("CurveFactor", &V::CurveFactor)
      .op("ULerp", &V::ULerp)
      .op("CalculateGearFactor", &V::CalculateGearFactor)
      .op("CalculateRevs", &V::CalculateRevs)
      .op("VehicleEngine", &V::VehicleEngine);
}

WheelCollider* VehicleController2017::wheel(std::size_t i) const {
  return i < Wheel_Colliders.size() ? Wheel_Colliders[i].get() : nullptr;
}

void VehicleController2017::onBegin() {
  startRoutine("GearChanging", GearChanging());
  if (WheelCollider* w = wheel(0))
    if (RigidBody* b = w->attachedRigidbody()) b->setCenterOfMass(Vec3::zero());
  rigid = getComponent<RigidBody>();
  if (RigidBody* b = rigid.get()) {
    b->interpolate = true;
    // Written after the wheel's body: if both are the same body, COM replaces the zero set above.
    b->setCenterOfMass(COM);
  }
  audioCar = getComponent<VehicleAudio2017>();
}

// Only stores the inputs; VehicleEngine applies them on its next run, and not while canControll is
// false.
void VehicleController2017::Move(float motor, float steer, bool hand) {
  throttleInput = motor;
  steerInput = steer;
  handBrake = hand;
}

// Type 0 selects the brake lamps, any other value the reversing lamps.
void VehicleController2017::LightIntensity(int type, float value) {
  for (const Ref<Light>& l : type == 0 ? brakeLights : reverseLights)
    if (Light* light = l.get()) light->intensity = value;
}

void VehicleController2017::brakeLamps(bool on) {
  LightIntensity(0, on ? 1.0f : 0.0f);
  if (Material* m = lightMaterial.get()) m->setFloat("_Intensity", on ? 0.1f : 0.0f);
}

void VehicleController2017::setEngineVolume(float v) {
  VehicleAudio2017* audio = audioCar.get();
  if (AudioSource* s = audio ? audio->audioSource.get() : nullptr) s->volume = v;
}

void VehicleController2017::CalculateGearFactor() {
  if (numberOfGears <= 0 || nextGearSpeed == 0) return;
  float f = 1.0f / static_cast<float>(numberOfGears);
  // With 10 gears and nextGearSpeed 300, 45 mph gives s = 0.15; in gear 1 the band is 0.1 to 0.2,
  // so the target is 0.5.
  float s = std::fabs(currentSpeed / nextGearSpeed);
  float target = InverseLerp(f * static_cast<float>(currentGear), f * static_cast<float>(currentGear + 1), s);
  // Closes a share of the gap proportional to the frame time; the cap stops a frame longer than
  // 0.2 s from overshooting the target.
  GearFactor = Lerp(GearFactor, target, std::min(1.0f, time().deltaTime * 5.0f));
}

void VehicleController2017::CalculateRevs() {
  CalculateGearFactor();
  if (numberOfGears <= 0) return;
  // The lowest revolutions rise with the gear: gear 0 starts at 0, while gear 5 of 10 gives
  // CurveFactor(0.5) = 0.75, so a GearFactor of 0.5 there means Revs 0.875.
  float g = static_cast<float>(currentGear) / static_cast<float>(numberOfGears);
  Revs = ULerp(CurveFactor(g), 1.0f, GearFactor);
}

void VehicleController2017::VehicleEngine() {
  CalculateRevs();
  if (!canControll) return;

  // The high drag is the only top-speed limit.
  if (RigidBody* b = rigid.get()) {
    float drag = currentSpeed < maxSpeed ? kLowDrag : kTopSpeedDrag;
    // Logs only when the value changes, not every frame.
    if (drag != b->drag())
      log().debug(gameObject().name() + ": drag " + fixed(drag, 2) + " at " + fixed(currentSpeed, 1) +
                  " mph");
    b->setDrag(drag);
  }

  // A gear without an entry in gearsPower leaves the last motor torque on the wheels.
  if (currentGear >= 0 && static_cast<std::size_t>(currentGear) < gearsPower.size()) {
    float torque = enginePower * throttleInput * gearsPower[static_cast<std::size_t>(currentGear)];
    // Forward torque is capped at enginePower and backward torque at half of it: with 1400, a gear
    // multiplier of 2 gives 1400 at throttle 1 and -700 at throttle -1.
    for (std::size_t i : {2u, 3u})
      if (WheelCollider* w = wheel(i)) w->motorTorque = Clamp(torque, -0.5f * enginePower, enginePower);
  }

  int scheme = store().getInt(keys::ControlType);
  float steer = 0;
  bool steered = true;
  // Schemes 0 and 1 share steerInput and 2 uses the device's tilt. Any other scheme leaves the
  // angle as it stands, though the speed limit below still applies to it.
  if (scheme == 0 || scheme == 1)
    steer = steerInput * maxSteer;
  else if (scheme == 2)
    steer = maxSteer * input().acceleration().x;
  else
    steered = false;
  if (steered)
    for (std::size_t i : {0u, 1u})
      if (WheelCollider* w = wheel(i)) w->steerAngle = steer;

  // The lock shrinks with speed; at a standstill the bound is infinite, so nothing is clamped.
  if (currentSpeed > 0) {
    // With maxSteer 43 the bound is 86 degrees at 5 mph, 43 at 10 mph and 21.5 at 20 mph, so full
    // lock is cut only above 10 mph.
    float bound = std::fabs(maxSteer) / (currentSpeed / 10.0f);
    if (!std::isnan(bound))
      for (std::size_t i : {1u, 0u})
        if (WheelCollider* w = wheel(i)) w->steerAngle = Clamp(w->steerAngle, -bound, bound);
  }

  auto brake = [this](std::initializer_list<std::size_t> wheels, float torque) {
    for (std::size_t i : wheels)
      if (WheelCollider* w = wheel(i)) w->brakeTorque = torque;
  };
  bool lamps;
  // The first matching case wins, so the hand brake takes precedence over the pedal.
  if (handBrake) {
    brake({2, 3}, brakePower);
    lamps = true;
  } else if (throttleInput >= -kPedalDeadZone && throttleInput <= kPedalDeadZone) {
    // With brakePower 1400 this is 280 N·m on each of the four wheels.
    brake({2, 3, 0, 1}, brakePower / 5.0f);  // coasting drag
    lamps = false;
  } else if (std::fabs(localVel.z) >= kStandstill &&
             ((throttleInput < 0 && !reversing) || (throttleInput > 0 && reversing))) {
    // The pedal opposes the motion: front wheels fully, rear wheels half.
    brake({0, 1}, brakePower * std::fabs(throttleInput));
    // At throttle -0.5 while rolling forwards, a brakePower of 1400 gives 700 in front and 350
    // here.
    brake({2, 3}, brakePower * std::fabs(0.5f * throttleInput));
    lamps = true;
  } else {
    // Reached when the pedal agrees with the motion or the bus stands; releasing the brakes lets
    // the motor torque move it.
    brake({2, 3, 0, 1}, 0);
    lamps = false;
  }

  brakeLamps(lamps);
  LightIntensity(1, 0.0f);
  // Comes last so that it overrides the brake lamps: reversing under power shows only the
  // reversing lamps, even with the hand brake on.
  if (reversing && throttleInput < 0) {
    brakeLamps(false);
    LightIntensity(1, 1.0f);
  }
}

void VehicleController2017::logGear() {
  log().debug(gameObject().name() + ": gear " + std::to_string(currentGear) + " at " +
              fixed(currentSpeed, 1) + " mph, revs " + fixed(Revs, 2));
}

void VehicleController2017::onFrame() {
  // Works with last frame's speed and direction.
  VehicleEngine();

  if (RigidBody* b = rigid.get()) {
    velocity = b->velocity();
    // The magnitude has no sign and includes sideways and vertical motion, so the direction is
    // taken from localVel.z instead.
    currentSpeed = velocity.magnitude() * kMphPerMetrePerSecond;
    localVel = transform().inverseTransformDirection(velocity);
    reversing = localVel.z < 0;
  }

  poseWheelModels(Wheel_Colliders, Wheel_Transforms);

  Transform* cabinWheel = steeringWheel.get();
  WheelCollider* front = wheel(0);
  // Multiplying by the vehicle's rotation keeps the wheel model aligned with the cabin as the bus
  // turns. A road-wheel angle of 10 degrees gives a z angle of -70.
  if (cabinWheel && front)
    cabinWheel->setRotation(transform().rotation() *
                            Quat::Euler(kSteeringWheelTilt, 0, -kSteeringWheelRatio * front->steerAngle));
}

TimedRoutine VehicleController2017::GearChanging() {
  for (;;) {
    // The wait comes first so that each continue below passes through it; otherwise reversing
    // would loop here without ever yielding.
    co_await waitSeconds(kGearCheckSeconds);
    if (reversing) {
      currentGear = 0;
      continue;
    }
    if (numberOfGears <= 0 || nextGearSpeed == 0) continue;
    float n = static_cast<float>(numberOfGears);
    float s = std::fabs(currentSpeed / nextGearSpeed);
    float up = static_cast<float>(currentGear + 1) / n;
    // Both shift tests are strict, so a speed on the edge that two gears share triggers neither.
    // With 10 gears and nextGearSpeed 300, gear 2 covers 60 to 90 mph: below 60 it shifts down,
    // above 90 up.
    if (currentGear >= 1 && s < static_cast<float>(currentGear) / n) {
      setEngineVolume(0.7f);
      // A down-shift dips the sound for a single frame, without the GearShiftDelay of an up-shift.
      co_await nextFrame();
      setEngineVolume(1.0f);
      currentGear -= 1;
      logGear();
    } else if (s > up && currentGear < numberOfGears - 1) {
      // Only the sound dips: the torque keeps flowing in the old gear during the wait.
      setEngineVolume(0.3f);
      co_await waitSeconds(GearShiftDelay);
      setEngineVolume(1.0f);
      currentGear += 1;
      logGear();
    }
  }
}

}  // namespace bus
