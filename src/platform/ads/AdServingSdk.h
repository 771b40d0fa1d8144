#pragma once
// The ad-serving SDK as the game uses it: banners and interstitials, each created for an ad unit
// id and loaded with a request. Notifications arrive on the frame loop, never inside a call.

#include <memory>
#include <string>

#include "platform/ads/AdNotification.h"

namespace bus {

enum class AdPosition { Top, Bottom };

/// In density-independent pixels.
struct AdSize {
  int width = 320;
  int height = 50;
  /// The SDK's standard banner.
  static constexpr AdSize banner() { return {320, 50}; }
};

/// What a load asks for; the game always sends the default request.
struct AdRequest {
  class Builder {
   public:
    AdRequest build() const { return {}; }
  };
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  /// The SDK shows the banner once it has loaded, unless hidden.
  virtual void loadAd(const AdRequest& request) = 0;
  virtual void hide() = 0;
  virtual void show() = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  /// Shows the ad when it has loaded; it can be shown once.
  virtual void show() = 0;

  AdNotification<> onAdOpening;
  AdNotification<> onAdClosed;
};

/// Rewarded video: the game keeps a handle for it but never creates one.
class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
};

class AdServingSdk {
 public:
  virtual ~AdServingSdk() = default;
  virtual void initialize() = 0;
  virtual std::shared_ptr<BannerView> createBanner(std::string adUnitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitial(std::string adUnitId) = 0;
};

}  // namespace bus
