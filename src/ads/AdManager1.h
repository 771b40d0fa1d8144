#pragma once
// AdManager1: the one ad manager of the game. Made in the first scene, it survives scene loads,
// shows the banner and keeps an interstitial loaded for the parking result screen.

#include <memory>
#include <string>

#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class BannerView;
class InterstitialAd;
class RewardBasedVideoAd;

class AdManager1 : public SceneComponent {
 public:
  /// Filled from the build's ad settings when left empty in the scene.
  std::string bannerAdId;
  std::string interstitialAdId;
  /// Kept for the scenes; no rewarded video is ever made.
  std::string rewardVideoAdId;
  /// Draws the test buttons.
  bool isDebug = false;
  /// Banner at the top of the screen, else at the bottom.
  bool isOnTop = false;
  bool IsMenuLoaded = false;

  /// The live ad manager of this runtime, or null.
  static AdManager1* instance(Services& services);
  /// The banner created last, the interstitial created last, and the never-made rewarded video:
  /// shared by every ad manager of the runtime.
  std::shared_ptr<BannerView>& bannerView();
  std::shared_ptr<InterstitialAd>& interstitial();
  std::shared_ptr<RewardBasedVideoAd>& rewardBasedVideo();

  void onCreate() override;
  void onBegin() override;
  void onOverlayDraw(Overlay& overlay) override;

  void showBannerAd();
  void hideBannerAd();
  void loadInterstitial();
  void showInterstitial();
  void showRewardVideo();
  void loadRewardVideo() {}
  void showBiGPromot() {}
  void showadPromo() {}
  void onBannerEvent(std::string /*eventName*/, std::string /*msg*/) {}
  void onadclosed() {}
  void onInterstitialEvent();
  void onInterstitialCloseEvent();
  void onRewardedVideoEvent(const std::string& sender, const std::string& reward);
  bool isWifi_OR_Data_Availble();
  TimedRoutine OpenMenuScene(float waitTime, bool IsFromXml);

  static void describe(ClassBuilder<AdManager1>& c);
};

}  // namespace bus
