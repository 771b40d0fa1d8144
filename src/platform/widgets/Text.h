#pragma once
// Text: a line or block of text on the screen.

#include <string>

#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/SceneComponent.h"

namespace bus {

class Text : public SceneComponent {
 public:
  std::string text;
  Rgba color = Rgba::black();
  int fontSize = 14;

  static void describe(ClassBuilder<Text>& c) {
    c.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
  }
};

}  // namespace bus
