#pragma once
// Text: a line or block of text on the screen.

#include <string>
#include <utility>

#include "platform/Events.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

class Text : public SceneComponent {
 public:
  std::string text;
  Rgba color = Rgba::black();
  int fontSize = 14;

  static void describe(ClassBuilder<Text>& c);
};

/// Sets the label a scene field names; nothing when it names none.
inline void setText(const Ref<Text>& label, std::string text) {
  if (Text* t = label.get()) t->text = std::move(text);
}

}  // namespace bus
