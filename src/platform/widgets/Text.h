#pragma once
// Text: a line or block of text on the screen.

#include <string>

#include "platform/Events.h"
#include "platform/Math.h"
#include "platform/SceneComponent.h"

namespace bus {

class Text : public SceneComponent {
 public:
  std::string text;
  Rgba color = Rgba::black();
  int fontSize = 14;

  static void describe(ClassBuilder<Text>& c);
};

}  // namespace bus
