#include "engine/window/WidgetPainter.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RawImage.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/WidgetHits.h"

namespace bus::engine {

/// A widget's rectangle in Dear ImGui's rows-from-the-top pixels.
struct WidgetBox {
  ImVec2 min, max;
  ImVec2 size() const { return ImVec2(max.x - min.x, max.y - min.y); }
};

namespace {

constexpr ImGuiWindowFlags kLayerFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

// The Debian font package's files; without them ImGui's own small font is used.
constexpr const char* kTextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kControlFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Text is drawn from the nearest baked size at or above its own, so that it is scaled down, never up.
constexpr float kTextSizes[] = {16, 24, 36, 56};
constexpr float kControlSize = 20;

ImU32 toImGui(Rgba c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

/// A borderless ImGui window over the whole screen, or over `at` … `at + size` only.
void beginLayer(const char* name, ImGuiWindowFlags extra = 0, ImVec2 at = {}, ImVec2 size = {}) {
  ImGui::SetNextWindowPos(at);
  ImGui::SetNextWindowSize(size.x > 0 && size.y > 0 ? size : ImGui::GetIO().DisplaySize);
  // No padding: the window's clipping would otherwise cut a margin off widgets at the screen's edge.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::Begin(name, nullptr, kLayerFlags | extra);
  ImGui::PopStyleVar(2);
}

/// The widget's rectangle, pixels from the bottom-left corner.
Rect rectOf(const GameObject& o) {
  if (const auto* rt = o.getComponent<RectTransform>()) return rt->screenRect();
  Vec3 p = o.transform().position();
  return {p.x - 80, p.y - 15, 160, 30};
}

/// Screen pixels per pixel the widget was placed in.
float scaleOf(const GameObject& o) {
  const auto* rt = o.getComponent<RectTransform>();
  return rt ? rt->screenScale() : 1.0f;
}

/// The widget's rectangle in ImGui's rows-from-the-top pixels.
WidgetBox boxOf(const GameObject& o, float screenHeight) {
  Rect r = rectOf(o);
  float top = screenHeight - (r.y + r.height);
  return {ImVec2(r.x, top), ImVec2(r.x + r.width, top + r.height)};
}

/// Corners rounded in proportion, so that small swatches stay square-ish and panels look soft; a
/// bar along the screen's edge keeps square corners there.
float roundingOf(const WidgetBox& b) {
  ImVec2 screen = ImGui::GetIO().DisplaySize;
  if (b.min.x <= 0 || b.min.y <= 0 || b.max.x >= screen.x || b.max.y >= screen.y) return 0;
  return std::min(12.0f, 0.2f * std::min(b.size().x, b.size().y));
}

template <class W>
bool live(const GameObject& o) {
  const W* w = o.getComponent<W>();
  return w && w->isActiveAndEnabled();
}

bool contains(const Rect& r, Vec2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

/// The widget's turn about the screen's axis, degrees anticlockwise (a steering wheel's), within
/// its outermost Canvas: a canvas that rides on a bus does not lean and turn with it.
float turnOf(const GameObject& o) {
  Quat canvas = Quat::identity();
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (t->gameObject().getComponent<Canvas>()) canvas = t->rotation();
  float z = (canvas.inverse() * o.transform().rotation()).eulerAngles().z;
  return z > 180 ? z - 360 : z;
}

/// A picture's texture, or the plain colour when it has no pixels; `fill` shows its left part. A
/// turned picture turns about its centre.
void drawPicture(ImDrawList* dl, TextureCache& textures, const WidgetBox& b,
                 const std::shared_ptr<Texture>& texture, Rect uv, Rgba tint, float fill, float turn = 0) {
  if (tint.a <= 0 || fill <= 0) return;
  ImVec2 max(b.min.x + b.size().x * fill, b.max.y);
  if (std::abs(turn) > 0.01f) {
    // Rows grow downwards, so an anticlockwise turn on screen is a negative angle here.
    float a = -turn * kPi / 180, c = std::cos(a), s = std::sin(a);
    ImVec2 centre((b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f);
    auto at = [&](float x, float y) {
      float dx = x - centre.x, dy = y - centre.y;
      return ImVec2(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c);
    };
    ImVec2 p0 = at(b.min.x, b.min.y), p1 = at(max.x, b.min.y), p2 = at(max.x, max.y), p3 = at(b.min.x, max.y);
    if (unsigned id = textures.textureOf(texture)) {
      auto handle = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id));
      float u1 = uv.x + uv.width * fill, v1 = uv.y + uv.height;
      dl->AddImageQuad(handle, p0, p1, p2, p3, ImVec2(uv.x, uv.y), ImVec2(u1, uv.y), ImVec2(u1, v1),
                       ImVec2(uv.x, v1), toImGui(tint));
    } else {
      dl->AddQuadFilled(p0, p1, p2, p3, toImGui(tint));
    }
    return;
  }
  float rounding = roundingOf(b);
  if (unsigned id = textures.textureOf(texture)) {
    ImVec2 uv0(uv.x, uv.y), uv1(uv.x + uv.width * fill, uv.y + uv.height);
    auto handle = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id));
    dl->AddImageRounded(handle, b.min, max, uv0, uv1, toImGui(tint), rounding);
  } else {
    dl->AddRectFilled(b.min, max, toImGui(tint), rounding);
  }
}

/// The sprite's rectangle as texture coordinates (sprite rectangles count rows from the bottom).
Rect uvOf(const Sprite& s) {
  const Texture* t = s.texture.get();
  if (!t || t->width <= 0 || t->height <= 0 || s.rect.width <= 0 || s.rect.height <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
  return {s.rect.x / w, 1 - (s.rect.y + s.rect.height) / h, s.rect.width / w, s.rect.height / h};
}

/// `uv` (rows from the top) as a material's tiling and offset move it; these count from the bottom.
Rect tiled(Rect uv, Vec2 scale, Vec2 offset) {
  float bottom = (1 - uv.y - uv.height) * scale.y + offset.y, height = uv.height * scale.y;
  return {uv.x * scale.x + offset.x, 1 - bottom - height, uv.width * scale.x, height};
}

Rgba tinted(Rgba c, Rgba by) { return {c.r * by.r, c.g * by.g, c.b * by.b, c.a * by.a}; }

/// Each line centred in the box, words wrapped to its width, the block centred in its height.
void drawText(ImDrawList* dl, ImFont* font, float size, const WidgetBox& b, Rgba colour,
              const std::string& text) {
  const char* end = text.data() + text.size();
  float width = std::max(1.0f, b.size().x);
  float scale = size / font->FontSize;
  std::vector<std::pair<const char*, const char*>> lines;
  for (const char* s = text.data(); s < end;) {
    const char* stop = font->CalcWordWrapPositionA(scale, s, end, width);
    if (stop == s) stop = s + 1;  // a word wider than the box still moves on
    const char* newline = std::find(s, stop, '\n');
    if (newline < stop) stop = newline;
    const char* e = stop;
    while (e > s && (e[-1] == ' ' || e[-1] == '\n')) --e;
    lines.emplace_back(s, e);
    s = stop;
    while (s < end && (*s == ' ' || *s == '\n')) {
      if (*s++ == '\n') break;
    }
  }
  float lineHeight = size * 1.15f;
  float y = b.min.y + (b.size().y - lineHeight * static_cast<float>(lines.size())) * 0.5f;
  // Light text gets a soft shadow, to stay readable over the scene behind it.
  bool shadow = colour.r * 0.3f + colour.g * 0.59f + colour.b * 0.11f > 0.6f;
  ImU32 shade = toImGui({0, 0, 0, colour.a * 0.55f});
  float offset = std::max(1.0f, size / 18);
  for (auto [s, e] : lines) {
    float w = font->CalcTextSizeA(size, FLT_MAX, 0, s, e).x;
    ImVec2 at(b.min.x + (b.size().x - w) * 0.5f, y);
    if (shadow) dl->AddText(font, size, ImVec2(at.x + offset, at.y + offset), shade, s, e);
    dl->AddText(font, size, at, toImGui(colour), s, e);
    y += lineHeight;
  }
}

/// ImGui's controls filling the widget's rectangle, in light colours that match the panels.
struct ControlStyle {
  explicit ControlStyle(const WidgetBox& b) {
    float pad = std::max(2.0f, (b.size().y - ImGui::GetFontSize()) * 0.5f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8, pad));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, roundingOf(b));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.5f);
    ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(150, 160, 180, 255));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(238, 240, 245, 255));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, IM_COL32(255, 255, 255, 255));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(255, 255, 255, 255));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(30, 30, 40, 255));
    ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(255, 190, 40, 255));
    ImGui::PushStyleColor(ImGuiCol_PopupBg, IM_COL32(245, 245, 248, 255));
    ImGui::PushStyleColor(ImGuiCol_Header, IM_COL32(255, 190, 40, 255));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, IM_COL32(255, 210, 100, 255));
    ImGui::PushStyleColor(ImGuiCol_SliderGrab, IM_COL32(255, 170, 20, 255));
    ImGui::PushStyleColor(ImGuiCol_SliderGrabActive, IM_COL32(255, 140, 0, 255));
  }
  ~ControlStyle() {
    ImGui::PopStyleColor(11);
    ImGui::PopStyleVar(3);
  }
  ControlStyle(const ControlStyle&) = delete;
  ControlStyle& operator=(const ControlStyle&) = delete;
};

}  // namespace

WidgetPainter::WidgetPainter() {
  ImGuiIO& io = ImGui::GetIO();
  std::error_code ec;
  // ImGui asserts on a missing font file, so the files are looked for first.
  if (!std::filesystem::exists(kTextFont, ec) || !std::filesystem::exists(kControlFont, ec)) return;
  io.Fonts->AddFontDefault();
  if (ImFont* control = io.Fonts->AddFontFromFileTTF(kControlFont, kControlSize)) io.FontDefault = control;
  for (float size : kTextSizes)
    if (ImFont* f = io.Fonts->AddFontFromFileTTF(kTextFont, size)) fonts_.push_back(f);
}

ImFont* WidgetPainter::fontFor(float size) const {
  if (fonts_.empty()) return ImGui::GetFont();
  for (ImFont* f : fonts_)
    if (f->FontSize >= size) return f;
  return fonts_.back();
}

std::vector<GameObject*> WidgetPainter::drawingOrder(Scene& scene) { return widgetDrawingOrder(scene); }

const GameObject* WidgetPainter::receiverAt(Scene& scene, Vec2 point) {
  return receiverAt(drawingOrder(scene), point);
}

const GameObject* WidgetPainter::receiverAt(const std::vector<GameObject*>& order, Vec2 point) {
  return widgetAt(order, point);
}

void WidgetPainter::drawObject(GameObject& o, float screenHeight) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  WidgetBox b = boxOf(o, screenHeight);
  float rounding = roundingOf(b);
  bool reachable = &o == receiver_;
  // Under the pointer but beneath another widget: ImGui's own controls must not take the click.
  bool covered = !reachable && contains(rectOf(o), pointer_);
  ImGui::PushID(&o);
  drawPictures(o, dl, b);
  if (auto* button = o.getComponent<Button>(); button && button->isActiveAndEnabled())
    drawButton(o, *button, dl, b, rounding, reachable);
  if (auto* trigger = o.getComponent<EventTrigger>(); trigger && trigger->isActiveAndEnabled() && reachable)
    holdTrigger(o, dl, b, rounding);
  if (auto* toggle = o.getComponent<Toggle>(); toggle && toggle->isActiveAndEnabled())
    drawToggle(o, *toggle, dl, b, reachable);
  if (auto* slider = o.getComponent<Slider>(); slider && slider->isActiveAndEnabled())
    drawSlider(o, *slider, b, covered);
  if (auto* dd = o.getComponent<Dropdown>(); dd && dd->isActiveAndEnabled()) drawDropdown(o, *dd, b, covered);
  if (auto* field = o.getComponent<InputField>(); field && field->isActiveAndEnabled())
    drawField(o, *field, b, covered);
  if (auto* text = o.getComponent<Text>(); text && text->isActiveAndEnabled() && !text->text.empty()) {
    float size = static_cast<float>(std::max(8, text->fontSize)) * scaleOf(o);
    drawText(dl, fontFor(size), size, b, text->color, text->text);
  }
  ImGui::PopID();
}

void WidgetPainter::drawPictures(GameObject& o, ImDrawList* dl, const WidgetBox& b) {
  if (auto* img = o.getComponent<Image>(); img && img->isActiveAndEnabled()) {
    const Sprite* s = img->sprite.get();
    if (const Material* m = img->material.get()) {
      // The material's main texture stands in for a missing sprite, and its tiling, offset and
      // colour apply to either: a scrolling backdrop moves.
      auto texture = s ? s->texture : m->getTexture("_MainTex");
      Rect uv =
          tiled(s ? uvOf(*s) : Rect{0, 0, 1, 1}, m->getTextureScale("_MainTex"), m->mainTextureOffset());
      drawPicture(dl, scrolling_, b, texture, uv, tinted(img->color, m->color()), Clamp01(img->fillAmount),
                  turnOf(o));
    } else {
      drawPicture(dl, textures_, b, s ? s->texture : nullptr, s ? uvOf(*s) : Rect{0, 0, 1, 1}, img->color,
                  Clamp01(img->fillAmount), turnOf(o));
    }
  }
  if (auto* raw = o.getComponent<RawImage>(); raw && raw->isActiveAndEnabled())
    drawPicture(dl, textures_, b, raw->texture, {0, 0, 1, 1}, raw->color, 1, turnOf(o));
}

void WidgetPainter::drawButton(GameObject& o, const Button& button, ImDrawList* dl, const WidgetBox& b,
                               float rounding, bool reachable) {
  if (!o.getComponent<Image>()) dl->AddRect(b.min, b.max, IM_COL32(230, 230, 230, 200), rounding, 0, 2);
  if (!button.interactable) {
    dl->AddRectFilled(b.min, b.max, IM_COL32(40, 40, 40, 120), rounding);
  } else if (reachable) {
    ImGui::SetCursorScreenPos(b.min);
    if (ImGui::InvisibleButton("button", b.size())) send(o, InputEvent::Kind::Press);
    if (ImGui::IsItemActive())
      dl->AddRectFilled(b.min, b.max, IM_COL32(0, 0, 0, 60), rounding);
    else if (ImGui::IsItemHovered())
      dl->AddRectFilled(b.min, b.max, IM_COL32(255, 255, 255, 45), rounding);
  }
}

void WidgetPainter::holdTrigger(GameObject& o, ImDrawList* dl, const WidgetBox& b, float rounding) {
  ImGui::SetCursorScreenPos(b.min);
  ImGui::InvisibleButton("pointer", b.size());
  // A finger already down and still when the control comes out from under what covered it (the
  // start's "Get ready" veil, or the scene rebuilt under it by a reload) holds it as if it had
  // landed there: Dear ImGui starts a hold only on a fresh press, and the pedal would stay dead.
  // (A press on no control holds the layer itself.)
  ImGuiWindow* layer = ImGui::GetCurrentWindow();
  const ImGuiID active = ImGui::GetActiveID();
  const float strayed = std::sqrt(ImGui::GetIO().MouseDragMaxDistanceSqr[ImGuiMouseButton_Left]);
  if (heldFingerTakesOver(active != 0 && active != layer->MoveId, strayed, pixelsPerMillimetre_,
                          screenHeight_) &&
      ImGui::IsMouseDown(ImGuiMouseButton_Left) && ImGui::IsItemHovered()) {
    ImGui::SetActiveID(ImGui::GetItemID(), layer);
    ImGui::GetCurrentContext()->ActiveIdMouseButton = ImGuiMouseButton_Left;
  }
  if (ImGui::IsItemActivated()) {
    send(o, InputEvent::Kind::Down);
    held_ = &o;
    heldId_ = ImGui::GetItemID();
  }
  if (ImGui::IsItemDeactivated()) {
    send(o, InputEvent::Kind::Up);
    held_.reset();
    heldId_ = 0;
  }
  if (ImGui::IsItemActive()) dl->AddRectFilled(b.min, b.max, IM_COL32(255, 255, 255, 60), rounding);
}

void WidgetPainter::drawToggle(GameObject& o, const Toggle& toggle, ImDrawList* dl, const WidgetBox& b,
                               bool reachable) {
  if (reachable) {
    ImGui::SetCursorScreenPos(b.min);
    if (ImGui::InvisibleButton("toggle", b.size())) send(o, InputEvent::Kind::Press);
  }
  // The box sits in the middle of the square at the rect's left end: a square toggle on a
  // coloured background shows it centred, a wide one as a box before its caption.
  float side = std::min(b.size().x, b.size().y);
  float s = std::min(side, 24.0f * scaleOf(o));
  ImVec2 box0(b.min.x + (side - s) * 0.5f, b.min.y + (b.size().y - s) * 0.5f);
  ImVec2 box1(box0.x + s, box0.y + s);
  dl->AddRect(box0, box1, IM_COL32(240, 240, 240, 255), 3);
  if (toggle.isOn)
    dl->AddRectFilled(ImVec2(box0.x + 4, box0.y + 4), ImVec2(box1.x - 4, box1.y - 4),
                      IM_COL32(80, 200, 120, 255), 2);
}

void WidgetPainter::drawSlider(GameObject& o, const Slider& slider, const WidgetBox& b, bool covered) {
  ControlStyle style(b);
  // A bar that only shows a value (the experience bar) is not dragged, yet is drawn at full
  // strength.
  ImGui::PushStyleVar(ImGuiStyleVar_DisabledAlpha,
                      slider.interactable ? ImGui::GetStyle().DisabledAlpha : 1.0f);
  ImGui::BeginDisabled(covered || !slider.interactable);
  ImGui::SetCursorScreenPos(b.min);
  ImGui::SetNextItemWidth(b.size().x);
  float v = slider.value;
  if (ImGui::SliderFloat("##slider", &v, slider.minValue, slider.maxValue,
                         slider.wholeNumbers ? "%.0f" : "%.2f"))
    send(o, InputEvent::Kind::Slide, [&](InputEvent& e) { e.x = v; });
  ImGui::EndDisabled();
  ImGui::PopStyleVar();
}

void WidgetPainter::drawDropdown(GameObject& o, const Dropdown& dd, const WidgetBox& b, bool covered) {
  ControlStyle style(b);
  ImGui::BeginDisabled(covered);
  ImGui::SetCursorScreenPos(b.min);
  ImGui::SetNextItemWidth(b.size().x);
  const char* current = dd.value >= 0 && dd.value < static_cast<int>(dd.options.size())
                            ? dd.options[static_cast<std::size_t>(dd.value)].c_str()
                            : "";
  if (ImGui::BeginCombo("##dropdown", current)) {
    for (int i = 0; i < static_cast<int>(dd.options.size()); ++i)
      if (ImGui::Selectable(dd.options[static_cast<std::size_t>(i)].c_str(), i == dd.value))
        send(o, InputEvent::Kind::Choose, [&](InputEvent& e) { e.number = i; });
    ImGui::EndCombo();
  }
  ImGui::EndDisabled();
}

void WidgetPainter::drawField(GameObject& o, const InputField& field, const WidgetBox& b, bool covered) {
  ControlStyle style(b);
  auto it = editing_.try_emplace(&field, field.text).first;
  seen_[&field] = true;
  ImGui::SetCursorScreenPos(b.min);
  ImGui::SetNextItemWidth(b.size().x);
  ImGui::BeginDisabled(covered);
  ImGui::InputText("##field", &it->second);
  bool editing = ImGui::IsItemActive();
  if (ImGui::IsItemDeactivatedAfterEdit())
    send(o, InputEvent::Kind::Type, [&](InputEvent& e) { e.text = it->second; });
  // Outside an edit the field shows what the game holds, which may have changed meanwhile.
  if (!editing) it->second = field.text;
  ImGui::EndDisabled();
}

void WidgetPainter::send(const GameObject& o, InputEvent::Kind kind,
                         const std::function<void(InputEvent&)>& fill) {
  if (!events_) return;
  InputEvent e = InputEvent::objectEvent(kind, o.transform().path());
  if (fill) fill(e);
  events_->push(std::move(e));
}

void WidgetPainter::draw(Scene& scene, float screenHeight, InputStream* events) {
  events_ = events;
  pixelsPerMillimetre_ = scene.services().app().pixelsPerMillimetre();
  screenHeight_ = screenHeight;
  ImVec2 mouse = ImGui::GetIO().MousePos;
  pointer_ = ImGui::IsMousePosValid(&mouse) ? Vec2{mouse.x, screenHeight - mouse.y} : Vec2{-1e6f, -1e6f};
  std::vector<GameObject*> order = drawingOrder(scene);
  receiver_ = receiverAt(order, pointer_);
  if (heldId_ != 0 && ImGui::GetActiveID() == heldId_ && !held_) ImGui::ClearActiveID();
  seen_.clear();
  beginLayer("##widgets");
  for (GameObject* o : order) drawObject(*o, screenHeight);
  ImGui::End();
  std::erase_if(editing_, [this](const auto& e) { return !seen_.contains(e.first); });
  textures_.dropUnused();
  scrolling_.dropUnused();
}

void WidgetPainter::label(Rect r, std::string_view text) {
  // A layer of its own that takes no input: over the widgets, it would keep the clicks from them.
  beginLayer("##labels", ImGuiWindowFlags_NoInputs);
  // The text fits the label's height, as it would on a phone's screen of that many pixels.
  float size = r.height > 0 ? r.height * 0.75f : ImGui::GetFontSize();
  ImFont* font = fontFor(size);
  const char* end = text.data() + text.size();
  // A label whose box runs past the right edge (the clock, placed a fixed 50 px from it for a
  // phone's smaller font) is set flush with that edge rather than cut off, so such labels line up.
  constexpr float kMargin = 4;
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), end);
  ImVec2 screen = ImGui::GetIO().DisplaySize;
  ImVec2 at(r.x, std::max(0.0f, std::min(r.y, screen.y - extent.y)));
  if (r.x + std::max(r.width, extent.x) > screen.x) at.x = std::max(0.0f, screen.x - extent.x - kMargin);
  ImGui::GetWindowDrawList()->AddText(font, size, at, IM_COL32(255, 255, 255, 255), text.data(), end);
  ImGui::End();
}

bool WidgetPainter::button(Rect r, std::string_view text) {
  std::string label(text);
  // A layer just the button's size, named by its place: one over the screen would keep every click
  // from the widgets below.
  std::string layer =
      "##button " + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y));
  beginLayer(layer.c_str(), 0, ImVec2(r.x, r.y), ImVec2(r.width, r.height));
  ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
  bool clicked = ImGui::Button(label.c_str(), ImVec2(r.width, r.height));
  ImGui::End();
  return clicked;
}

}  // namespace bus::engine
