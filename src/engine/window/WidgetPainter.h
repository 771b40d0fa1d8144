#pragma once
// Draws the widgets of the scene's canvases with Dear ImGui and turns the player's clicks, drags
// and typing into the widgets' events; also the immediate-mode overlay.

#include "platform/Overlay.h"
#include "platform/Scene.h"

namespace bus::engine {

class WidgetPainter : public Overlay {
 public:
  /// Draws every active widget; screen height in pixels turns bottom-up widget positions into rows.
  void draw(Scene& scene, float screenHeight);

  void label(Rect r, std::string_view text) override;
  bool button(Rect r, std::string_view text) override;
};

}  // namespace bus::engine
