/*
 * Gathers throttle, steering and brake in shared fields and passes them to the vehicle at the end
 * of a frame. Button operations write these fields whenever they are called; the frame then lets
 * tilt, the on-screen wheel and the keyboard overwrite them in that order, so the last writer
 * wins. Before that, the controls of the chosen scheme are shown, and the frame ends early if one
 * of their objects is missing.
 */
#include "driving/InputSystem.h"

#include "cameras/CameraManager.h"
#include "driving/SteeringWheel.h"
#include "driving/VehicleController2017.h"
#include "driving/VehicleHorn.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Scene.h"
#include "platform/widgets/Image.h"
#include "state/StoredKeys.h"

namespace bus {

namespace {
/// Tilt within ± this keeps the previous steering.
constexpr float kTiltDeadZone = 0.2f;

// The result tells whether the object exists, not whether its visibility changed, so calls can be
// chained with && and stop at the first missing object.
bool setShown(const Ref<GameObject>& o, bool shown) {
  GameObject* g = o.get();
  if (!g) return false;
  g->setActive(shown);
  return true;
}
}  // namespace

void InputSystem::describe(ClassBuilder<InputSystem>& c) {
  using I = InputSystem;
  c.field("rem", &I::rem)
      .field("remaccel", &I::remaccel)
      .field("controlselect", &I::controlselect)
      .field("controllType", &I::controllType)
      .field("controller", &I::controller)
      .field("autoSwitch", &I::autoSwitch)
      .field("motorInput", &I::motorInput)
      .field("steerInput", &I::steerInput)
      .field("handBrake", &I::handBrake)
      .field("reversing", &I::reversing)
      .field("reverseaudio", &I::reverseaudio)
      .field("reverseImage", &I::reverseImage)
      .field("reverseOffSprite", &I::reverseOffSprite)
      .field("reverseOnSprite", &I::reverseOnSprite)
      .field("steeringWheel", &I::steeringWheel)
      .field("sWheelControl", &I::sWheelControl)
      .field("sWheel", &I::sWheel)
      .field("arrowKeys", &I::arrowKeys)
      .field("accelInput", &I::accelInput)
      .field("hornComponent", &I::hornComponent)
      .field("camManager", &I::camManager)
      .op("Throttle", &I::Throttle)
      .op("ThrottleRelease", &I::ThrottleRelease)
      .op("Steer", &I::Steer)
      .op("SteerRelease", &I::SteerRelease)
      .op("Brake", &I::Brake)
      .op("rempark", &I::rempark)
      .op("ToggleReversing", &I::ToggleReversing);
}

void InputSystem::onBegin() { startRoutine("start", start()); }

TimedRoutine InputSystem::start() {
  if (autoSwitch) controllType = InputType::Mobile;
  hornComponent = getComponent<VehicleHorn>();
  camManager = getComponent<CameraManager>();
  // The bus is spawned during the first frame.
  co_await endOfFrame();
  // Stays null when no vehicle exists by then; onFrame then still shows the controls but moves
  // nothing.
  controller = scene().findObjectOfType<VehicleController2017>();
}

// The sign is fixed at the press: a change of direction while the button is held takes effect with
// the next call.
void InputSystem::Throttle() { motorInput = reversing ? -1.0f : 1.0f; }

void InputSystem::ThrottleRelease() {
  // In keyboard mode the axis rewrites motorInput each frame, so there is nothing to clear here.
  if (controllType == InputType::Mobile) motorInput = 0;
}

void InputSystem::Steer(bool state) { steerInput = state ? 1.0f : -1.0f; }

void InputSystem::SteerRelease() {
  if (controllType == InputType::Mobile) steerInput = 0;
}

void InputSystem::ToggleReversing() {
  reversing = !reversing;
  showReverseFace();
}

void InputSystem::showReverseFace() {
  if (Image* face = reverseImage.get()) face->sprite = reversing ? reverseOnSprite : reverseOffSprite;
}

bool InputSystem::showScheme() {
  switch (controlselect) {
    case 1:
      if (!setShown(sWheel, true) || !setShown(arrowKeys, false)) return false;
      // Reached once both the wheel and the arrows are known to exist, so steering is not handed
      // to a wheel that cannot be shown.
      sWheelControl = true;
      return setShown(rem, true) && setShown(remaccel, false);
    case 0:
      return setShown(sWheel, false) && setShown(arrowKeys, true) && setShown(rem, true) &&
             setShown(remaccel, false);
    case 2:
      if (!setShown(sWheel, false) || !setShown(arrowKeys, false)) return false;
      accelInput = true;
      return setShown(rem, false) && setShown(remaccel, true);
    default:
      // An unknown scheme number changes no visibility and does not stop the frame.
      return true;
  }
}

void InputSystem::onFrame() {
  if (!showScheme()) return;
  // Read after the controls are shown, so a new choice becomes visible one frame later; the first
  // frame uses the field's initial value.
  controlselect = store().getInt(keys::ControlType);
  if (!setShown(reverseaudio, reversing)) return;
  VehicleController2017* car = controller.get();
  if (!car) return;

  const Input& in = input();
  float tilt = in.acceleration().x;
  // A tilt of 0.15 leaves steerInput as it was, while 0.35 becomes the steering itself.
  if (accelInput && (tilt > kTiltDeadZone || tilt < -kTiltDeadZone)) steerInput = tilt;
  // The wheel overrides tilt and buttons.
  if (sWheelControl)
    if (SteeringWheel* w = steeringWheel.get()) steerInput = w->GetClampedValue();

  // Runs last before Move, so in keyboard mode the axes replace what tilt, wheel or buttons have
  // set.
  if (controllType == InputType::Keyboard) keyboard();
  car->Move(motorInput, steerInput, handBrake);
}

void InputSystem::keyboard() {
  const Input& in = input();
  float vertical = in.getAxis("Vertical");
  // How far the axis is pushed does not matter: 0.3 gives full throttle, just as 1 does.
  motorInput = vertical > 0 ? (reversing ? -1.0f : 1.0f) : 0.0f;
  steerInput = in.getAxis("Horizontal");
  // Pulling back sets the parking brake; reversing needs R.
  handBrake = in.getKey(Key::Space) || vertical < 0;
  // Comes after the throttle is computed, so the new direction reaches motorInput in the next
  // frame.
  if (in.getKeyDown(Key::R)) ToggleReversing();
  if (VehicleHorn* horn = hornComponent.get()) {
    if (in.getKey(Key::H)) horn->HornOn();
    if (in.getKeyUp(Key::H) || in.getKeyUp(Key::Space)) horn->HornOff();
  }
  if (in.getKeyDown(Key::C))
    if (CameraManager* cams = camManager.get()) cams->NextCam();
}

}  // namespace bus
