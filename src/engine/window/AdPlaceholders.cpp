/*
 * Draws one small window per visible banner and a screen-filling one while an interstitial is
 * open, and passes button presses straight back to the SimulatedAds object. It keeps no state of
 * its own: what shows is read from that object on each call. Every size derives from one canvas
 * scale, and banner positions come from bannerRect(), whose origin is bottom-left and has to be
 * flipped for Dear ImGui. Calls belong between the frame's start and its rendering.
 */
#include "engine/window/AdPlaceholders.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/ads/SimulatedAds.h"
#include "platform/widgets/Canvas.h"

namespace bus::engine {

namespace {

constexpr ImGuiWindowFlags kPlain = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;

}  // namespace

Rect bannerRect(AdPosition position, float screenWidth, float screenHeight) {
  // In the UI's own units, so that it takes the same share of the screen as the widgets it must
  // keep clear of.
  const float scale = canvasFrame(kReferenceResolution, screenWidth, screenHeight).scale;
  float w = 320 * scale, h = 50 * scale;
  // y counts upwards, so the bottom banner sits at 0. At scale 2 on 1280 x 720 the strip is 640 x
  // 100 with x 320, and y is 620 at the top.
  return {(screenWidth - w) / 2, position == AdPosition::Top ? screenHeight - h : 0, w, h};
}

void drawAdPlaceholders(SimulatedAds& ads, float screenWidth, float screenHeight,
                        const std::function<ImFont*(float)>& fontFor) {
  auto fontOfSize = [&](float size) { return fontFor ? fontFor(size) : ImGui::GetFont(); };
  // Laid out in the UI's reference pixels and scaled as the canvases are, text and buttons too, so
  // that a placeholder looks the same on a phone as on a large window.
  const float k = canvasFrame(kReferenceResolution, screenWidth, screenHeight).scale;
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 6 * k);
  for (const auto& b : ads.banners()) {
    if (!b.visible()) continue;
    Rect r = bannerRect(b.position, screenWidth, screenHeight);
    // Dear ImGui measures down from the top-left: a top banner with y 620 and height 100 on a 720
    // screen lands at 0.
    ImGui::SetNextWindowPos(ImVec2(r.x, screenHeight - r.y - r.height));
    ImGui::SetNextWindowSize(ImVec2(r.width, r.height));
    ImGui::SetNextWindowBgAlpha(0.9f);
    // The id keeps the windows of several banners apart; text after ## is not displayed.
    std::string name = "##adbanner" + std::to_string(b.id);
    if (ImGui::Begin(name.c_str(), nullptr, kPlain)) {
      ImFont* font = fontOfSize(20 * k);
      ImGui::PushFont(font);
      // The font supplied may have another size, so the window scale makes up the difference: 20
      // wanted from a 32 font gives 0.625. It must be set before the line height is read for
      // centring.
      ImGui::SetWindowFontScale(20 * k / font->FontSize);
      ImGui::SetCursorPos(ImVec2(12 * k, (r.height - ImGui::GetTextLineHeight()) / 2));
      ImGui::TextUnformatted("Advertisement");
      const float side = 36 * k;
      ImGui::SetCursorPos(ImVec2(r.width - side - 7 * k, (r.height - side) / 2));
      if (ImGui::Button("x", ImVec2(side, side))) ads.dismissBanner(b.id);
      ImGui::PopFont();
    }
    // End() must follow Begin() even when that returned false, so it stays outside the if.
    ImGui::End();
  }

  if (ads.openInterstitial()) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(screenWidth, screenHeight));
    ImGui::SetNextWindowBgAlpha(0.95f);
    if (ImGui::Begin("##adinterstitial", nullptr, kPlain)) {
      ImFont* font = fontOfSize(28 * k);
      ImGui::PushFont(font);
      ImGui::SetWindowFontScale(28 * k / font->FontSize);
      const char* text = "Full-screen advertisement";
      // Measured after the font and scale are set, otherwise the text would be off centre.
      ImGui::SetCursorPos(ImVec2((screenWidth - ImGui::CalcTextSize(text).x) / 2, screenHeight / 2 - 60 * k));
      ImGui::TextUnformatted(text);
      const ImVec2 button(120 * k, 56 * k);
      const float top = screenHeight / 2 - 8 * k;
      // The buttons span -130 to -10 and 10 to 130 units around the middle, leaving a gap of 20.
      ImGui::SetCursorPos(ImVec2(screenWidth / 2 - 130 * k, top));
      if (ImGui::Button("Visit", button)) ads.clickInterstitial();
      ImGui::SetCursorPos(ImVec2(screenWidth / 2 + 10 * k, top));
      if (ImGui::Button("Close", button)) ads.closeInterstitial();
      ImGui::PopFont();
    }
    ImGui::End();
  }
  // Matches the two style pushes at the top; a changed number of pushes needs the same change
  // here.
  ImGui::PopStyleVar(2);
}

}  // namespace bus::engine
