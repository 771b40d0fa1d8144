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
  return {(screenWidth - w) / 2, position == AdPosition::Top ? screenHeight - h : 0, w, h};
}

void drawAdPlaceholders(SimulatedAds& ads, float screenWidth, float screenHeight) {
  for (const auto& b : ads.banners()) {
    if (!b.visible()) continue;
    Rect r = bannerRect(b.position, screenWidth, screenHeight);
    ImGui::SetNextWindowPos(ImVec2(r.x, screenHeight - r.y - r.height));
    ImGui::SetNextWindowSize(ImVec2(r.width, r.height));
    ImGui::SetNextWindowBgAlpha(0.9f);
    std::string name = "##adbanner" + std::to_string(b.id);
    if (ImGui::Begin(name.c_str(), nullptr, kPlain)) {
      ImGui::TextUnformatted("Advertisement");
      ImGui::SameLine(r.width - 32 * r.height / 50);
      if (ImGui::Button("x")) ads.dismissBanner(b.id);
    }
    ImGui::End();
  }

  if (!ads.openInterstitial()) return;
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(screenWidth, screenHeight));
  ImGui::SetNextWindowBgAlpha(0.95f);
  if (ImGui::Begin("##adinterstitial", nullptr, kPlain)) {
    ImGui::SetCursorPos(ImVec2(screenWidth / 2 - 80, screenHeight / 2 - 40));
    ImGui::TextUnformatted("Full-screen advertisement");
    ImGui::SetCursorPos(ImVec2(screenWidth / 2 - 80, screenHeight / 2));
    if (ImGui::Button("Visit", ImVec2(75, 40))) ads.clickInterstitial();
    ImGui::SameLine();
    if (ImGui::Button("Close", ImVec2(75, 40))) ads.closeInterstitial();
  }
  ImGui::End();
}

}  // namespace bus::engine
