/*
 * Keeps a single ad manager alive across scene loads and drives its banner and interstitial
 * through the ad serving service. The live manager and the ads created last sit in one shared
 * record reached through Services, so a manager works on the same ads as any other in that
 * runtime. onCreate settles which manager stays and fills its empty ad ids; onBegin relies on
 * those ids when it requests the first interstitial and banner.
 */
#include "ads/AdManager1.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Overlay.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/ads/Ads.h"

namespace bus {

namespace {

/// What the ad manager keeps class-wide, once per runtime.
struct AdManagerShared {
  Ref<AdManager1> instance;
  std::shared_ptr<BannerView> bannerView;
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo;
};

AdManagerShared& shared(Services& s) { return s.shared<AdManagerShared>(); }

void fillFromSetting(std::string& field, const std::string& setting) {
  if (field.empty()) field = setting;
}

}  // namespace

// secret() marks the field named just before it, so a new ad id needs its own call right after its
// field.
void AdManager1::describe(ClassBuilder<AdManager1>& c) {
  c.field("bannerAdId", &AdManager1::bannerAdId)
      .secret()
      .field("interstitialAdId", &AdManager1::interstitialAdId)
      .secret()
      .field("rewardVideoAdId", &AdManager1::rewardVideoAdId)
      .secret()
      .field("isDebug", &AdManager1::isDebug)
      .field("isOnTop", &AdManager1::isOnTop)
      .field("IsMenuLoaded", &AdManager1::IsMenuLoaded)
      .op("showBannerAd", &AdManager1::showBannerAd)
      .op("hideBannerAd", &AdManager1::hideBannerAd)
      .op("loadInterstitial", &AdManager1::loadInterstitial)
      .op("showInterstitial", &AdManager1::showInterstitial)
      .op("showRewardVideo", &AdManager1::showRewardVideo)
      .op("loadRewardVideo", &AdManager1::loadRewardVideo)
      .op("showBiGPromot", &AdManager1::showBiGPromot)
      .op("showadPromo", &AdManager1::showadPromo);
}

AdManager1* AdManager1::instance(Services& services) { return shared(services).instance.get(); }
// Returned by reference, like the two below, so that assigning to the result replaces the shared
// ad for the whole runtime.
std::shared_ptr<BannerView>& AdManager1::bannerView() { return shared(services()).bannerView; }
std::shared_ptr<InterstitialAd>& AdManager1::interstitial() { return shared(services()).interstitial; }
std::shared_ptr<RewardBasedVideoAd>& AdManager1::rewardBasedVideo() {
  return shared(services()).rewardBasedVideo;
}

void AdManager1::onCreate() {
  AdManagerShared& s = shared(services());
  // A second manager, such as one in a scene loaded again, destroys its own object and returns
  // before it touches the shared instance. The test against this keeps the registered manager from
  // destroying itself.
  if (AdManager1* live = s.instance.get(); live && live != this) {
    scene().destroyImmediate(gameObject());
    return;
  }
  scenes().keepAcrossLoads(gameObject());
  s.instance = this;
  const AdSettings& settings = services().ads().settings();
  fillFromSetting(bannerAdId, settings.bannerAdId);
  fillFromSetting(interstitialAdId, settings.interstitialAdId);
  fillFromSetting(rewardVideoAdId, settings.rewardVideoAdId);
}

void AdManager1::onBegin() {
  // Serving is initialized before any ad is requested from it.
  services().ads().serving().initialize();
  gameObject().setName("AdManager1");
  loadInterstitial();
  showBannerAd();
}

void AdManager1::showBannerAd() {
  AdPosition where = isOnTop ? AdPosition::Top : AdPosition::Bottom;
  auto banner = services().ads().serving().createBanner(bannerAdId, AdSize::banner(), where);
  // Stored even when null: hideBannerAd then finds no banner and does nothing.
  bannerView() = banner;
  if (banner) banner->loadAd(AdRequest::Builder().build());
}

void AdManager1::hideBannerAd() {
  if (auto& banner = bannerView()) banner->hide();
}

void AdManager1::loadInterstitial() {
  auto ad = services().ads().serving().createInterstitial(interstitialAdId);
  // Stored before the null check, so a failed creation also drops the previous ad, and the next
  // showInterstitial goes to loading.
  interstitial() = ad;
  if (!ad) return;
  ad->loadAd(AdRequest::Builder().build());
  ad->onAdOpening.attach(*this, [this] { onInterstitialEvent(); });
  ad->onAdClosed.attach(*this, [this] { onInterstitialCloseEvent(); });
}

void AdManager1::showInterstitial() {
  auto& ad = interstitial();
  // Without a loaded ad this call shows nothing; it requests a new one for a later call to show.
  if (ad && ad->isLoaded())
    ad->show();
  else
    loadInterstitial();
}

void AdManager1::showRewardVideo() {
  if (auto& video = rewardBasedVideo(); video && video->isLoaded()) video->show();
}

void AdManager1::onInterstitialEvent() { log().debug("OnAdLoaded event received."); }
void AdManager1::onInterstitialCloseEvent() { log().debug("OnAdLoaded event received."); }

void AdManager1::onRewardedVideoEvent(const std::string& sender, const std::string& reward) {
  log().debug("rewarded video event from " + sender + ": " + reward);
}

bool AdManager1::isWifi_OR_Data_Availble() { return app().internetReachable(); }

TimedRoutine AdManager1::OpenMenuScene(float waitTime, bool IsFromXml) {
  co_await waitSeconds(waitTime);
  // Tested after the wait, not before: when several of these routines wait together, the first to
  // wake sets the flag and the later ones end here.
  if (IsMenuLoaded) co_return;
  log().debug(std::string("-------- CallToOpenMenuScene IsFromXml=") + (IsFromXml ? "True" : "False"));
  cancelInvoke("OpenMenuScene");
  IsMenuLoaded = true;
}

void AdManager1::onOverlayDraw(Overlay& overlay) {
  if (!isDebug) return;
  // Two columns, at x 20 and 200. Rows start 80 apart, so buttons 60 high leave gaps of 20.
  constexpr float w = 100, h = 60;
  overlay.button({20, 0, w, h}, "Load Full");
  overlay.button({20, 80, w, h}, "Load Video");
  if (overlay.button({20, 160, w, h}, "Show Banner")) showBannerAd();
  if (overlay.button({200, 0, w, h}, "Show Full")) showInterstitial();
  if (overlay.button({200, 80, w, h}, "Show Video")) showRewardVideo();
  if (overlay.button({200, 160, w, h}, "Hide Banner")) hideBannerAd();
}

}  // namespace bus
