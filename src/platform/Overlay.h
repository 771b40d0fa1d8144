#pragma once
// The immediate-mode overlay: components draw labels and buttons in onOverlayDraw, every frame.

#include <string_view>

namespace bus {

/// A screen rectangle in pixels, from the top-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual void label(Rect r, std::string_view text) = 0;
  /// Draws a button; true in the frame it is clicked.
  virtual bool button(Rect r, std::string_view text) = 0;
};

}  // namespace bus
