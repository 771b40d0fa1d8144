#pragma once
// InputSystem: turns buttons, the on-screen wheel, tilt or keys into the controller's throttle,
// steering and parking brake, handed over once per frame through Move. It also shows the controls
// of the chosen scheme ("ControlType": 0 arrows, 1 wheel, 2 tilt) and serves horn and camera keys.

#include <array>
#include <memory>

#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/SceneComponent.h"

namespace bus {

class Image;
struct Sprite;
class VehicleController2017;
class SteeringWheel;
class VehicleHorn;
class CameraManager;

enum class InputType { Keyboard = 0, Mobile = 1 };
template <>
struct EnumNames<InputType> {
  static constexpr const char* type = "InputType";
  static constexpr std::array names{"Keyboard", "Mobile"};
};

class InputSystem : public SceneComponent {
 public:
  /// Brake button of the arrow and wheel schemes.
  Ref<GameObject> rem;
  /// Brake button of the tilt scheme.
  Ref<GameObject> remaccel;
  /// "ControlType" as read last frame.
  int controlselect = 0;
  InputType controllType = InputType::Keyboard;
  Ref<VehicleController2017> controller;
  /// Switches to touch mode at start.
  bool autoSwitch = false;
  /// −1, 0 or 1.
  float motorInput = 0;
  /// −1 … 1.
  float steerInput = 0;
  bool handBrake = false;
  /// Reverse chosen by the player, not the direction of motion.
  bool reversing = false;
  /// The reversing beeper.
  Ref<GameObject> reverseaudio;
  Ref<Image> reverseImage;
  std::shared_ptr<Sprite> reverseOffSprite;
  std::shared_ptr<Sprite> reverseOnSprite;
  Ref<SteeringWheel> steeringWheel;
  /// Steering comes from the on-screen wheel; once set, it stays for the scene.
  bool sWheelControl = false;
  Ref<GameObject> sWheel;
  Ref<GameObject> arrowKeys;
  /// Steering comes from the accelerometer; once set, it stays for the scene.
  bool accelInput = false;
  Ref<VehicleHorn> hornComponent;
  Ref<CameraManager> camManager;

  void onBegin() override;
  void onFrame() override;

  void Throttle();
  void ThrottleRelease();
  void Steer(bool state);
  void SteerRelease();
  void Brake(bool state) { handBrake = state; }
  void rempark() { handBrake = true; }
  void ToggleReversing();

  static void describe(ClassBuilder<InputSystem>& c);

 private:
  TimedRoutine start();
  /// Shows the controls of the scheme in `controlselect`; false when a configured object is missing.
  bool showScheme();
  void showReverseFace();
  void keyboard();
};

}  // namespace bus
