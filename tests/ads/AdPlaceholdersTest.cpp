#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/ads/SimulatedAds.h"
#include "engine/window/AdPlaceholders.h"
#include "platform/Log.h"

namespace bus::engine {
namespace {

constexpr float kW = 1280, kH = 720;

/// A Dear ImGui context with no window: frames are built and thrown away, the mouse is scripted.
class ImGuiFrames {
 public:
  ImGuiFrames() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(kW, kH);
    io.DeltaTime = 1.0f / 60;
    unsigned char* pixels;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~ImGuiFrames() { ImGui::DestroyContext(); }

  void frame(SimulatedAds& ads) {
    ImGui::NewFrame();
    drawAdPlaceholders(ads, kW, kH);
    ImGui::Render();
  }
  /// Moves there, presses and lets go, a frame each.
  void click(SimulatedAds& ads, float x, float y) {
    ImGui::GetIO().MousePos = ImVec2(x, y);
    frame(ads);
    ImGui::GetIO().MouseDown[0] = true;
    frame(ads);
    ImGui::GetIO().MouseDown[0] = false;
    frame(ads);
  }
};

TEST(AdPlaceholders, ThePlayerClosesTheInterstitialAndTheBanner) {
  Log log;
  SimulatedAds ads(log, {"banner", "full", "", "", ""}, {});
  auto banner = ads.serving().createBanner("banner", AdSize::banner(), AdPosition::Bottom);
  auto full = ads.serving().createInterstitial("full");
  banner->loadAd({});
  full->loadAd({});
  ads.update(1);
  full->show();
  ASSERT_TRUE(ads.openInterstitial());
  ImGuiFrames imgui;
  imgui.click(ads, kW / 2 - 40, kH / 2 + 20);  // "Visit": the ad stays open
  EXPECT_TRUE(ads.openInterstitial());
  imgui.click(ads, kW / 2 + 40, kH / 2 + 20);  // "Close"
  EXPECT_FALSE(ads.openInterstitial());

  ASSERT_TRUE(ads.banners()[0].visible());
  imgui.click(ads, (kW - 320) / 2 + 300, kH - 25);  // the banner's "x"
  EXPECT_FALSE(ads.banners()[0].visible());
}

}  // namespace
}  // namespace bus::engine
