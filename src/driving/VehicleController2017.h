#pragma once
// VehicleController2017: the drive model of every bus. Motor torque on the rear wheels, steering on
// the front wheels, brakes on all four; air drag switched at top speed; gears picked by a routine;
// normalised revolutions for the sound and gauges; brake and reversing lamps; visible wheel models
// and the cabin steering wheel kept in step with the physics.
//
// Wheel order: 0 and 1 front (steered, braked), 2 and 3 rear (driven, braked, parking brake);
// further entries only have their model synchronised.

#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

template <class T>
class ClassBuilder;
class WheelCollider;
class RigidBody;
class Light;
struct Material;
class VehicleAudio2017;

class VehicleController2017 : public SceneComponent {
 public:
  /// When false only the revolutions, speed and wheel models update; the wheels keep their last inputs.
  bool canControll = false;
  std::vector<Ref<WheelCollider>> Wheel_Colliders;
  /// Visible wheel models, parallel to Wheel_Colliders.
  std::vector<Ref<Transform>> Wheel_Transforms;
  /// Cabin steering-wheel model; optional.
  Ref<Transform> steeringWheel;
  /// Miles per hour, never negative.
  float currentSpeed = 0;
  /// Motor torque scale, N·m.
  float enginePower = 1400;
  /// Brake torque scale, N·m.
  float brakePower = 1400;
  /// Torque multiplier per gear.
  std::vector<float> gearsPower;
  /// Centre of mass given to the body at start, vehicle frame.
  Vec3 COM;
  /// Full lock, degrees.
  float maxSteer = 43;
  /// Miles per hour at which the high drag applies.
  float maxSpeed = 74;
  float throttleInput = 0;
  float steerInput = 0;
  bool handBrake = false;
  /// World space, m/s.
  Vec3 velocity;
  /// The same in the vehicle's axes.
  Vec3 localVel;
  /// Moving backwards.
  bool reversing = false;
  Ref<RigidBody> rigid;
  int numberOfGears = 10;
  int currentGear = 0;
  /// Where the speed lies within the current gear's band, smoothed, 0 … 1.
  float GearFactor = 0;
  /// Normalised engine revolutions, 0 … 1.
  float Revs = 0;
  /// Seconds of lowered engine volume during an up-shift.
  float GearShiftDelay = 0.3f;
  Ref<VehicleAudio2017> audioCar;
  std::vector<Ref<Light>> brakeLights;
  std::vector<Ref<Light>> reverseLights;
  /// Tail-lamp material; its "_Intensity" glows with the brake lamps.
  std::shared_ptr<Material> lightMaterial;
  /// Miles per hour at the top of the highest gear; the bands split 0 … this evenly.
  float nextGearSpeed = 300;

  void onBegin() override;
  void onFrame() override;

  void Move(float motor, float steer, bool hand);
  void LightIntensity(int type, float value);
  float CurveFactor(float factor) { return 1.0f - (1.0f - factor) * (1.0f - factor); }
  float ULerp(float from, float to, float value) { return (1.0f - value) * from + value * to; }
  void CalculateGearFactor();
  void CalculateRevs();
  void VehicleEngine();
  TimedRoutine GearChanging();

  static void describe(ClassBuilder<VehicleController2017>& c);

 private:
  /// Wheel collider `i`, or null when the list is shorter or the entry is empty.
  WheelCollider* wheel(std::size_t i) const;
  void brakeLamps(bool on);
  void setEngineVolume(float v);
  void logGear();
};

}  // namespace bus
