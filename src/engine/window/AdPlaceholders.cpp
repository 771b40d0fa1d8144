#include "engine/window/AdPlaceholders.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/ads/SimulatedAds.h"

namespace bus::engine {

namespace {

constexpr ImGuiWindowFlags kPlain = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;

}  // namespace

void drawAdPlaceholders(SimulatedAds& ads, float screenWidth, float screenHeight) {
  // The standard banner is 320 x 50; phones scale it, so we do by the screen's height.
  float scale = std::max(1.0f, screenHeight / 720.0f);
  ImVec2 bannerSize(320 * scale, 50 * scale);
  for (const auto& b : ads.banners()) {
    if (!b.visible()) continue;
    float y = b.position == AdPosition::Top ? 0 : screenHeight - bannerSize.y;
    ImGui::SetNextWindowPos(ImVec2((screenWidth - bannerSize.x) / 2, y));
    ImGui::SetNextWindowSize(bannerSize);
    ImGui::SetNextWindowBgAlpha(0.9f);
    std::string name = "##adbanner" + std::to_string(b.id);
    if (ImGui::Begin(name.c_str(), nullptr, kPlain)) {
      ImGui::TextUnformatted("Advertisement");
      ImGui::SameLine(bannerSize.x - 32 * scale);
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
