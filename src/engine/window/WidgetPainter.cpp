#include "engine/window/WidgetPainter.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <functional>
#include <string>

#include "platform/widgets/Button.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RawImage.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"

namespace bus::engine {

namespace {

constexpr ImGuiWindowFlags kLayerFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                         ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

ImU32 toImGui(Rgba c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

void beginLayer(const char* name) {
  ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::Begin(name, nullptr, kLayerFlags);
}

struct Box {
  ImVec2 min, max;
  ImVec2 size() const { return ImVec2(max.x - min.x, max.y - min.y); }
};

/// The widget's rectangle in ImGui's rows-from-the-top pixels.
Box boxOf(const GameObject& o, float screenHeight) {
  Rect r;
  if (const auto* rt = o.getComponent<RectTransform>()) {
    r = rt->screenRect();
  } else {
    Vec3 p = o.transform().position();
    r = {p.x - 80, p.y - 15, 160, 30};
  }
  float top = screenHeight - (r.y + r.height);
  return {ImVec2(r.x, top), ImVec2(r.x + r.width, top + r.height)};
}

void drawObject(GameObject& o, float screenHeight) {
  if (!o.activeInHierarchy()) return;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  Box b = boxOf(o, screenHeight);
  ImGui::PushID(&o);
  if (auto* img = o.getComponent<Image>(); img && img->isActiveAndEnabled()) {
    ImVec2 max = b.max;
    max.x = b.min.x + (b.max.x - b.min.x) * Clamp01(img->fillAmount);
    dl->AddRectFilled(b.min, max, toImGui(img->color), 4);
  }
  if (auto* raw = o.getComponent<RawImage>(); raw && raw->isActiveAndEnabled())
    dl->AddRectFilled(b.min, b.max, toImGui(raw->color));
  if (auto* button = o.getComponent<Button>(); button && button->isActiveAndEnabled()) {
    ImGui::SetCursorScreenPos(b.min);
    if (ImGui::InvisibleButton("button", b.size())) button->press();
    if (!o.getComponent<Image>()) dl->AddRect(b.min, b.max, IM_COL32(230, 230, 230, 200), 4);
    if (ImGui::IsItemHovered()) dl->AddRectFilled(b.min, b.max, IM_COL32(255, 255, 255, 40), 4);
  }
  if (auto* trigger = o.getComponent<EventTrigger>(); trigger && trigger->isActiveAndEnabled()) {
    ImGui::SetCursorScreenPos(b.min);
    ImGui::InvisibleButton("pointer", b.size());
    if (ImGui::IsItemActivated()) trigger->down();
    if (ImGui::IsItemDeactivated()) trigger->up();
    if (ImGui::IsItemActive()) dl->AddRectFilled(b.min, b.max, IM_COL32(255, 255, 255, 60), 4);
  }
  if (auto* toggle = o.getComponent<Toggle>(); toggle && toggle->isActiveAndEnabled()) {
    ImGui::SetCursorScreenPos(b.min);
    if (ImGui::InvisibleButton("toggle", b.size())) toggle->press();
    float s = std::min(b.size().y, 24.0f);
    ImVec2 box0(b.min.x, b.min.y), box1(b.min.x + s, b.min.y + s);
    dl->AddRect(box0, box1, IM_COL32(240, 240, 240, 255), 3);
    if (toggle->isOn) dl->AddRectFilled(ImVec2(box0.x + 4, box0.y + 4), ImVec2(box1.x - 4, box1.y - 4), IM_COL32(80, 200, 120, 255), 2);
  }
  if (auto* slider = o.getComponent<Slider>(); slider && slider->isActiveAndEnabled()) {
    ImGui::SetCursorScreenPos(b.min);
    ImGui::SetNextItemWidth(b.size().x);
    float v = slider->value;
    if (ImGui::SliderFloat("##slider", &v, slider->minValue, slider->maxValue)) slider->drag(v);
  }
  if (auto* dd = o.getComponent<Dropdown>(); dd && dd->isActiveAndEnabled()) {
    ImGui::SetCursorScreenPos(b.min);
    ImGui::SetNextItemWidth(b.size().x);
    const char* current = dd->value >= 0 && dd->value < static_cast<int>(dd->options.size())
                              ? dd->options[static_cast<std::size_t>(dd->value)].c_str()
                              : "";
    if (ImGui::BeginCombo("##dropdown", current)) {
      for (int i = 0; i < static_cast<int>(dd->options.size()); ++i)
        if (ImGui::Selectable(dd->options[static_cast<std::size_t>(i)].c_str(), i == dd->value)) dd->choose(i);
      ImGui::EndCombo();
    }
  }
  if (auto* field = o.getComponent<InputField>(); field && field->isActiveAndEnabled()) {
    static std::unordered_map<const InputField*, std::string> editing;
    auto [it, fresh] = editing.try_emplace(field, field->text);
    if (!ImGui::IsItemActive() && fresh) it->second = field->text;
    ImGui::SetCursorScreenPos(b.min);
    ImGui::SetNextItemWidth(b.size().x);
    ImGui::InputText("##field", &it->second);
    if (ImGui::IsItemDeactivatedAfterEdit()) field->type(it->second);
    if (!ImGui::IsItemActive()) it->second = field->text;
  }
  if (auto* text = o.getComponent<Text>(); text && text->isActiveAndEnabled() && !text->text.empty()) {
    float size = static_cast<float>(std::max(8, text->fontSize));
    ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, b.size().x, text->text.c_str());
    ImVec2 at(b.min.x + std::max(0.0f, (b.size().x - extent.x) * 0.5f), b.min.y + std::max(0.0f, (b.size().y - extent.y) * 0.5f));
    dl->AddText(ImGui::GetFont(), size, at, toImGui(text->color), text->text.c_str(), nullptr, b.size().x);
  }
  ImGui::PopID();
  for (Transform* child : o.transform().children()) drawObject(child->gameObject(), screenHeight);
}

}  // namespace

void WidgetPainter::draw(Scene& scene, float screenHeight) {
  beginLayer("##widgets");
  for (GameObject* root : scene.roots()) drawObject(*root, screenHeight);
  ImGui::End();
}

void WidgetPainter::label(Rect r, std::string_view text) {
  beginLayer("##overlay");
  ImGui::GetWindowDrawList()->AddText(ImVec2(r.x, r.y), IM_COL32(255, 255, 255, 255), text.data(), text.data() + text.size());
  ImGui::End();
}

bool WidgetPainter::button(Rect r, std::string_view text) {
  beginLayer("##overlay");
  ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
  std::string label(text);
  bool clicked = ImGui::Button(label.c_str(), ImVec2(r.width, r.height));
  ImGui::End();
  return clicked;
}

}  // namespace bus::engine
