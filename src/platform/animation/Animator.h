#pragma once
// Animator: an animation state machine driven by named bool parameters ("door", "wiper", "pass").
// The state machines themselves are data; the game only sets and reads the parameters.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Events.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

class Animator : public SceneComponent {
 public:
  /// Parameters the state machine starts with.
  std::vector<std::string> boolParameters;
  /// A two-state machine on one parameter, for switches such as night lamps: while it is true the
  /// `whenTrue` objects are shown and the `whenFalse` ones hidden, and the other way round while it
  /// is false. Left empty, the parameters drive nothing.
  std::string stateParameter;
  std::vector<Ref<GameObject>> whenTrue;
  std::vector<Ref<GameObject>> whenFalse;

  void onBegin() override { applyState(); }

  void SetBool(std::string_view name, bool value) {
    auto it = values_.find(name);
    if (it == values_.end())
      values_.emplace(std::string(name), value);
    else
      it->second = value;
    if (!stateParameter.empty() && name == stateParameter) applyState();
  }
  bool GetBool(std::string_view name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second;
  }

  static void describe(ClassBuilder<Animator>& c);

 private:
  void applyState() {
    if (stateParameter.empty()) return;
    bool on = GetBool(stateParameter);
    for (auto& o : whenTrue)
      if (o) o->setActive(on);
    for (auto& o : whenFalse)
      if (o) o->setActive(!on);
  }

  std::map<std::string, bool, std::less<>> values_;
};

}  // namespace bus
