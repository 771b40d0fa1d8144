#pragma once
// Draws the widgets of the scene's canvases with Dear ImGui and turns the player's clicks, drags
// and typing into widget events on the input stream, by object path; also the immediate-mode
// overlay.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/input/InputStream.h"
#include "engine/window/TextureCache.h"
#include "platform/Overlay.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

struct ImDrawList;
struct ImFont;

namespace bus {
class Button;
class Dropdown;
class InputField;
class Slider;
class Toggle;
}  // namespace bus

namespace bus::engine {

struct WidgetBox;

class WidgetPainter : public Overlay {
 public:
  /// Needs a Dear ImGui context whose fonts are not built yet: it adds the widget fonts.
  WidgetPainter();

  /// Draws every active widget; screen height in pixels turns bottom-up widget positions into rows.
  /// What the player does to them goes to `events` for the next frame; null, nothing is taken.
  void draw(Scene& scene, float screenHeight, InputStream* events);

  void label(Rect r, std::string_view text) override;
  bool button(Rect r, std::string_view text) override;

  /// The active objects in the order their widgets are drawn: depth-first in scene order, parents
  /// before children, with the widgets of a Canvas of higher sorting order after those of lower
  /// ones (equal orders keep scene order). Nothing under a disabled Canvas.
  static std::vector<GameObject*> drawingOrder(Scene& scene);
  /// The object whose controls take the pointer at `point` (pixels from the bottom-left): the
  /// picture or control drawn last under it, or that one's nearest parent with a control, as a
  /// button takes the clicks on its own picture and label. Null when no control is there, so that
  /// a panel drawn over buttons keeps the clicks from them.
  static const GameObject* receiverAt(Scene& scene, Vec2 point);
  /// The widgets' text font nearest at or above `size` pixels (the largest when none is), to be
  /// drawn scaled to it: the fonts are baked at a few sizes.
  ImFont* fontFor(float size) const;

 private:
  static const GameObject* receiverAt(const std::vector<GameObject*>& order, Vec2 point);
  /// The object's own widgets; its children come in their turn of the drawing order.
  void drawObject(GameObject& o, float screenHeight);
  // One kind of widget each, in the order drawObject layers them; `reachable` when the pointer's
  // clicks go to this object, `covered` when it is under the pointer beneath another widget.
  void drawPictures(GameObject& o, ImDrawList* dl, const WidgetBox& b);
  void drawButton(GameObject& o, const Button& button, ImDrawList* dl, const WidgetBox& b, float rounding,
                  bool reachable);
  /// A pointer-down control (a pedal): held while the finger stays on it.
  void holdTrigger(GameObject& o, ImDrawList* dl, const WidgetBox& b, float rounding);
  void drawToggle(GameObject& o, const Toggle& toggle, ImDrawList* dl, const WidgetBox& b, bool reachable);
  void drawSlider(GameObject& o, const Slider& slider, const WidgetBox& b, bool covered);
  void drawDropdown(GameObject& o, const Dropdown& dd, const WidgetBox& b, bool covered);
  void drawField(GameObject& o, const InputField& field, const WidgetBox& b, bool covered);
  /// Sends the player's `kind` of event on `o`, its arguments set by `fill`.
  void send(const GameObject& o, InputEvent::Kind kind, const std::function<void(InputEvent&)>& fill = {});

  TextureCache textures_;
  /// The pictures of images with a material, which may scroll past their edge.
  TextureCache scrolling_{true};
  /// Baked at a few sizes, smallest first; empty when no font file is found (ImGui's own is used).
  std::vector<ImFont*> fonts_;
  const GameObject* receiver_ = nullptr;
  InputStream* events_ = nullptr;
  /// Pixels from the bottom-left; far off the screen when the pointer is outside the window.
  Vec2 pointer_{-1e6f, -1e6f};
  /// What the player is typing into each field, until they leave it.
  std::unordered_map<const InputField*, std::string> editing_;
  std::unordered_map<const InputField*, bool> seen_;
  /// The pointer-down control being held, and its Dear ImGui id: a hold on a control that has gone
  /// (its scene reloaded under the finger) is let go so that the new one can take the finger.
  Ref<GameObject> held_;
  unsigned heldId_ = 0;
  /// The screen's size, for how far a finger held still may stray.
  float pixelsPerMillimetre_ = 0, screenHeight_ = 0;
};

}  // namespace bus::engine
