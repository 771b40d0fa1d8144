#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/ads/SimulatedAds.h"
#include "engine/window/AdPlaceholders.h"
#include "platform/Log.h"

namespace bus::engine {
namespace {

/// A Dear ImGui context with no window: frames are built and thrown away, the mouse is scripted.
class ImGuiFrames {
 public:
  ImGuiFrames(float width, float height) : width_(width), height_(height) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(width, height);
    io.DeltaTime = 1.0f / 60;
    unsigned char* pixels;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~ImGuiFrames() { ImGui::DestroyContext(); }

  void frame(SimulatedAds& ads) {
    ImGui::NewFrame();
    drawAdPlaceholders(ads, width_, height_);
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

 private:
  float width_, height_;
};

// The placeholders' buttons, where they show at the UI's scale on each screen: a click where a
// button drawn for 1280 x 720 alone would be misses it on the others.
TEST(AdPlaceholders, ThePlayerClosesTheInterstitialAndTheBannerOnEveryScreen) {
  struct Screen {
    float width, height;
  };
  for (const Screen s : {Screen{1280, 720}, Screen{1920, 1080}, Screen{844, 390}, Screen{1024, 768}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    const float k = std::min(s.width / 1280, s.height / 720);
    Log log;
    SimulatedAds ads(log, {"banner", "full", "", "", ""}, {});
    auto banner = ads.serving().createBanner("banner", AdSize::banner(), AdPosition::Bottom);
    auto full = ads.serving().createInterstitial("full");
    banner->loadAd({});
    full->loadAd({});
    ads.update(1);
    full->show();
    ASSERT_TRUE(ads.openInterstitial());
    ImGuiFrames imgui(s.width, s.height);
    imgui.click(ads, s.width / 2 - 110 * k,
                s.height / 2 + 40 * k);  // the left end of "Visit": the ad stays open
    EXPECT_TRUE(ads.openInterstitial());
    imgui.click(ads, s.width / 2 + 110 * k, s.height / 2 + 40 * k);  // the right end of "Close"
    EXPECT_FALSE(ads.openInterstitial());

    ASSERT_TRUE(ads.banners()[0].visible());
    const float right = (s.width + 320 * k) / 2;
    imgui.click(ads, right - 40 * k, s.height - 10 * k);  // the banner's "x", near its bottom-left
    EXPECT_FALSE(ads.banners()[0].visible());
  }
}

}  // namespace
}  // namespace bus::engine
