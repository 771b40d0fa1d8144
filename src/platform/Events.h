#pragma once
// What a widget holds to call operations: bound calls and the event lists of them. Widgets and game
// headers need only this; the registry that resolves the names lives in platform/Reflect.h.

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace bus {

class ClassInfo;
struct OperationInfo;
template <class T>
class ClassBuilder;

/// A value handed to an operation: bound in the scene file, or sent by a widget.
using OpArg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

/// One call that a button or event makes: an operation of a component on a target object, with its
/// bound arguments. Written in scene files as
///   {"target": {"ref": "Canvas/Menu"}, "component": "MainUtility", "operation": "SetTrue", "arg": …}
struct Binding {
  Ref<GameObject> target;
  const ClassInfo* cls = nullptr;
  const OperationInfo* op = nullptr;
  std::vector<OpArg> args;
  /// Without bound arguments, a one-argument operation takes the value the widget sends.
  bool dynamic = false;

  void invoke(const OpArg& sent = {}) const;
};

/// The calls of one event, in order.
struct EventList {
  std::vector<Binding> calls;
  void invoke(const OpArg& sent = {}) const {
    // Copy first: a call may change the list it came from.
    auto copy = calls;
    for (const auto& b : copy) b.invoke(sent);
  }
};

}  // namespace bus
