#pragma once
// One thing a player (or a script, or a replay) did, as the input stream carries it, and its text
// form: the action words of input scripts and recordings ("key UpArrow down", "press Canvas/Go").
//
//   key <Key> down|up            hold or release a key ("Escape", "H", "Space", "UpArrow", "1")
//   axis "<Name>" <value>        a named axis keeps the value until changed ("Mouse X")
//   mouse <0|1|2> down|up        a mouse button
//   pointer <x> <y>              the mouse position, pixels from the bottom-left corner
//   touch <id> began|moved|stationary|ended|canceled <x> <y>
//                                a finger (from 1: it also works the control it goes down on; 0 is
//                                the window's left mouse button standing in for one)
//   accel <x> <y> <z>            the accelerometer, in units of gravity
//   press <Object/Path>          clicks the button (or toggle) on that object, as a finger would
//   down <Object/Path>           a finger goes down on the object's pointer events (held pedals)
//   up <Object/Path>             ... and comes up again
//   type <Object/Path> "<text>"  types a text into the input field and leaves it
//   choose <Object/Path> <n>     picks option n of the drop-down list
//   slide <Object/Path> <value>  drags the slider to the value
//   hit <Object/Path> <speed>    the object's collider is hit at <speed> m/s relative speed
//   ground <Wheel/Path> <forwardSlip> <sidewaysSlip> [<Collider/Path>]
//   ground <Wheel/Path> none     overrides the wheel collider's ground hit for this frame: its slips
//                                and what it stands on (a collider, with its object's tag), or no contact
//   button "<label>"             clicks the overlay's button of that label in this frame
//   close-ad                     closes the interstitial on the screen, as its close button does
//
// Words with spaces are written in double quotes; inside them \" is a quote, \\ a backslash,
// \n a line break and \xHH any other byte.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"

namespace bus::engine {

struct InputEvent {
  // Kinds from Press on name an object path (or a label) first.
  enum class Kind { Key, Axis, Mouse, Pointer, Touch, Accel, CloseAd, Press, Down, Up, Type, Choose, Slide, Hit, Ground, OverlayButton };
  Kind kind = Kind::Key;
  Key key = Key::A;
  /// key, mouse: held down (else released); ground: in contact.
  bool down = false;
  /// The mouse button, the touch's finger, the drop-down option.
  int number = 0;
  TouchPhase phase = TouchPhase::Began;
  /// pointer, touch: x y; accel: x y z; axis, slide: x; hit: x is the speed; ground: the slips.
  float x = 0, y = 0, z = 0;
  /// The axis name, the object path or the overlay button's label.
  std::string name;
  /// What type enters; ground: the collider's path.
  std::string text;

  bool operator==(const InputEvent&) const = default;

  static InputEvent keyEvent(Key k, bool down);
  static InputEvent axisEvent(std::string name, float value);
  static InputEvent mouseEvent(int button, bool down);
  static InputEvent pointerEvent(Vec2 p);
  static InputEvent touchEvent(int finger, TouchPhase phase, Vec2 p);
  static InputEvent accelEvent(Vec3 a);
  /// A widget event (press, down, up, type, choose, slide) or a hit on the object at `path`.
  static InputEvent objectEvent(Kind kind, std::string path);
};

/// Splits a line into words, honouring quotes and their escapes; stops at a '#' outside quotes.
/// False on an unclosed quote or a bad escape.
bool splitWords(std::string_view line, std::vector<std::string>& out);
/// The word as splitWords reads it back: quoted when it must be.
std::string quoteWord(std::string_view word);

/// Reads `action` with its arguments; on failure `error` says what the action expects.
bool parseEvent(const std::string& action, const std::vector<std::string>& args, InputEvent& out,
                std::string& error);
/// The event as words on one line, such that parseEvent reads back the same event, to the bit.
std::string formatEvent(const InputEvent& e);

/// A float written so that it reads back to the same bits.
std::string exactFloat(float v);
/// A whole finite number, and an int, from text that holds nothing else.
bool parseFloat(std::string_view s, float& v);
bool parseInt(std::string_view s, int& v);

}  // namespace bus::engine
