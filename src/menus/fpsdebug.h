#pragma once
// fpsdebug: an optional overlay of the smoothed frame time, in milliseconds and frames per second.

#include <string>

#include "platform/Overlay.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class fpsdebug : public SceneComponent {
 public:
  bool useDebugging = false;
  /// Smoothed real frame time, seconds.
  float m_deltaTime = 0;
  /// Screen size in pixels, taken at start.
  float m_width = 0;
  float m_height = 0;

  void onBegin() override;
  void onFrame() override;
  void onOverlayDraw(Overlay& overlay) override;

  /// Where the label goes: the top strip, 2 % of the screen high.
  Rect labelRect() const;
  /// 3 % of the screen's height, in whole pixels; the label's text is white.
  int fontSize() const;
  /// "16.7 ms (60 fps)".
  std::string text() const;

  static void describe(ClassBuilder<fpsdebug>& c);
};

}  // namespace bus
