#pragma once
// InputField: a text the player types; finishing an edit sends the text.

#include <string>

#include "platform/Events.h"
#include "platform/SceneComponent.h"
#include "platform/widgets/Canvas.h"

namespace bus {

class InputField : public SceneComponent {
 public:
  std::string text;
  /// Longest text accepted, in bytes; 0 is unlimited.
  int characterLimit = 0;
  bool interactable = true;
  EventList onValueChanged;
  EventList onEndEdit;

  /// The player typing `value` and leaving the field.
  void type(std::string value) {
    if (!interactable || !playerCanReach(*this)) return;
    if (characterLimit > 0 && value.size() > static_cast<std::size_t>(characterLimit))
      value.resize(characterLimit);
    if (value != text) {
      text = value;
      onValueChanged.invoke(text);
    }
    onEndEdit.invoke(text);
  }

  static void describe(ClassBuilder<InputField>& c);
};

}  // namespace bus
