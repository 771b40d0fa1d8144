#pragma once
// Dropdown: a list of options, one of them chosen; a change sends the chosen index.

#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/SceneComponent.h"
#include "platform/widgets/Canvas.h"

namespace bus {

class Dropdown : public SceneComponent {
 public:
  std::vector<std::string> options;
  int value = 0;
  bool interactable = true;
  EventList onValueChanged;

  /// A change calls onValueChanged, unless told not to. An index outside the options is ignored.
  void setValue(int v, bool notify = true) {
    if (v < 0 || v >= static_cast<int>(options.size()) || v == value) return;
    value = v;
    if (notify) onValueChanged.invoke(v);
  }
  /// The player picking option `v`.
  void choose(int v) {
    if (interactable && playerCanReach(*this)) setValue(v);
  }

  static void describe(ClassBuilder<Dropdown>& c);
};

}  // namespace bus
