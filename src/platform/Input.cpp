/*
 * Keeps the input state a backend feeds in and turns it into per-frame answers. The setters record
 * a press or release only when the held state changes, and beginFrame clears those records, so it
 * has to run before the new frame's events are set.
 */
#include "platform/Input.h"

#include <algorithm>
#include <cmath>

namespace bus {

std::string_view keyName(Key k) { return kKeyNames[static_cast<std::size_t>(k)]; }

bool parseKey(std::string_view name, Key& out) {
  // The match is exact, case included; without one, `out` keeps its old value.
  for (std::size_t i = 0; i < kKeyNames.size(); ++i)
    if (name == kKeyNames[i]) {
      out = static_cast<Key>(i);
      return true;
    }
  return false;
}

float Input::getAxis(std::string_view name) const {
  auto it = axes_.find(name);
  float set = it == axes_.end() ? 0.0f : it->second;
  float keys = name == "Vertical" ? keyboardVertical_ : name == "Horizontal" ? keyboardHorizontal_ : 0.0f;
  // Compared by size, sign kept: keys at -1 beat a set 0.5. On a tie the set value is returned.
  return std::fabs(keys) > std::fabs(set) ? keys : set;
}

void Input::updateKeyboardAxes(float seconds) {
  auto towards = [seconds](float value, float target) {
    // At 0.6 with the opposite key held, a 0.1 second step starts from 0 and gives -0.3, not 0.3.
    if (target != 0 && value * target < 0) value = 0;
    return MoveTowards(value, target, 3.0f * std::max(0.0f, seconds));
  };
  auto pair = [this](Key plus1, Key plus2, Key minus1, Key minus2) {
    bool plus = getKey(plus1) || getKey(plus2), minus = getKey(minus1) || getKey(minus2);
    // Opposite keys held together cancel out, as if neither were down.
    return plus == minus ? 0.0f : plus ? 1.0f : -1.0f;
  };
  keyboardVertical_ = towards(keyboardVertical_, pair(Key::UpArrow, Key::W, Key::DownArrow, Key::S));
  keyboardHorizontal_ = towards(keyboardHorizontal_, pair(Key::RightArrow, Key::D, Key::LeftArrow, Key::A));
}

void Input::beginFrame() {
  pressed_.clear();
  released_.clear();
  for (int i = 0; i < 3; ++i) mouseDown_[i] = mouseUp_[i] = false;
}

void Input::setKey(Key k, bool down) {
  // Repeated downs for a held key are ignored, so key repeat makes no new press.
  if (down && !held_.contains(k)) {
    held_.insert(k);
    pressed_.insert(k);
  } else if (!down && held_.contains(k)) {
    held_.erase(k);
    released_.insert(k);
  }
}

void Input::setAxis(std::string_view name, float value) {
  auto it = axes_.find(name);
  if (it == axes_.end())
    axes_.emplace(std::string(name), value);
  else
    it->second = value;
}

void Input::setMouseButton(int button, bool down) {
  if (button < 0 || button >= 3) return;
  if (down && !mouseHeld_[button]) mouseDown_[button] = true;
  if (!down && mouseHeld_[button]) mouseUp_[button] = true;
  mouseHeld_[button] = down;
}

}  // namespace bus
