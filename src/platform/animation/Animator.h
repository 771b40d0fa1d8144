#pragma once
// Animator: an animation state machine driven by named bool parameters ("door", "wiper", "pass").
// The state machines themselves are data; the game only sets and reads the parameters.

#include <map>
#include <string>
#include <string_view>

#include "platform/Events.h"
#include "platform/SceneComponent.h"

namespace bus {

class Animator : public SceneComponent {
 public:
  /// Parameters the state machine starts with.
  std::vector<std::string> boolParameters;

  void SetBool(std::string_view name, bool value) {
    auto it = values_.find(name);
    if (it == values_.end())
      values_.emplace(std::string(name), value);
    else
      it->second = value;
  }
  bool GetBool(std::string_view name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second;
  }

  static void describe(ClassBuilder<Animator>& c);

 private:
  std::map<std::string, bool, std::less<>> values_;
};

}  // namespace bus
