#include "platform/Input.h"

namespace bus {

std::string_view keyName(Key k) { return kKeyNames[static_cast<std::size_t>(k)]; }

bool parseKey(std::string_view name, Key& out) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i)
    if (name == kKeyNames[i]) {
      out = static_cast<Key>(i);
      return true;
    }
  return false;
}

float Input::getAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void Input::beginFrame() {
  pressed_.clear();
  released_.clear();
  for (int i = 0; i < 3; ++i) mouseDown_[i] = mouseUp_[i] = false;
}

void Input::setKey(Key k, bool down) {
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
