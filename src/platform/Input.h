#pragma once
// The input port: keys, named axes, mouse, touches and the accelerometer for the current frame.
// Backends (window, headless script) write it before each frame; the game only reads it.

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace bus {

// clang-format off
enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Escape, Space, Return, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
  UpArrow, DownArrow, LeftArrow, RightArrow,
};
// clang-format on

/// The names of the keys, in the order of Key, as scripts, logs and scene files write them.
// clang-format off
inline constexpr std::array kKeyNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Escape", "Space", "Return",
    "Backspace", "Tab", "LeftShift", "RightShift", "LeftControl", "RightControl", "UpArrow", "DownArrow",
    "LeftArrow", "RightArrow",
};
// clang-format on
static_assert(kKeyNames.size() == static_cast<std::size_t>(Key::RightArrow) + 1);

/// The key's name as scripts and logs write it ("Escape", "H", "Space", "UpArrow", "1").
std::string_view keyName(Key k);
/// The key called `name`, if there is one.
bool parseKey(std::string_view name, Key& out);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  /// Movement since the previous frame, in pixels.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  bool getKey(Key k) const { return held_.contains(k); }
  bool getKeyDown(Key k) const { return pressed_.contains(k); }
  bool getKeyUp(Key k) const { return released_.contains(k); }
  /// A named axis ("Vertical", "Horizontal", "Mouse X", "Mouse Y", "Mouse ScrollWheel"); 0 if unknown.
  /// "Vertical" (up/down arrows, W/S) and "Horizontal" (right/left arrows, D/A) also follow the
  /// keys, smoothed; of the keys' value and a value set for the axis, the larger one counts.
  float getAxis(std::string_view name) const;
  bool getMouseButton(int button) const { return button >= 0 && button < 3 && mouseHeld_[button]; }
  bool getMouseButtonDown(int button) const { return button >= 0 && button < 3 && mouseDown_[button]; }
  bool getMouseButtonUp(int button) const { return button >= 0 && button < 3 && mouseUp_[button]; }
  Vec2 mousePosition() const { return mouse_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// Touch `i`; a default touch when out of range.
  Touch getTouch(int i) const { return i >= 0 && i < touchCount() ? touches_[i] : Touch{}; }
  const std::vector<Touch>& touches() const { return touches_; }
  /// The device's acceleration in units of gravity; x is the tilt to the right.
  Vec3 acceleration() const { return acceleration_; }

  // ---- for backends ----
  /// Starts a new frame: what was pressed or released last frame no longer counts as such.
  void beginFrame();
  void setKey(Key k, bool down);
  void setAxis(std::string_view name, float value);
  void setMouseButton(int button, bool down);
  void setMousePosition(Vec2 p) { mouse_ = p; }
  void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  void setAcceleration(Vec3 a) { acceleration_ = a; }
  /// Moves the keyboard axes towards their held keys over `seconds` of unscaled time: 3 units a
  /// second, snapping through 0 when the direction turns.
  void updateKeyboardAxes(float seconds);

 private:
  std::set<Key> held_, pressed_, released_;
  std::map<std::string, float, std::less<>> axes_;
  bool mouseHeld_[3] = {}, mouseDown_[3] = {}, mouseUp_[3] = {};
  Vec2 mouse_;
  std::vector<Touch> touches_;
  Vec3 acceleration_{0, 0, -1};
  float keyboardVertical_ = 0, keyboardHorizontal_ = 0;
};

}  // namespace bus
