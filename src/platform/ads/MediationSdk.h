#pragma once
// The ad-mediation SDK as the game uses it: one SDK key, interstitials by ad unit id, and the
// notifications of their loads and shows, delivered on the frame loop.

#include <string>

#include "platform/ads/AdNotification.h"

namespace bus {

struct AdInfo {
  std::string adUnitId;
  /// The network that served the ad.
  std::string networkName;
};

struct AdError {
  int code = 0;
  std::string message;
};

class MediationSdk {
 public:
  virtual ~MediationSdk() = default;
  virtual void setSdkKey(std::string key) = 0;
  /// onSdkInitialized follows.
  virtual void initializeSdk() = 0;
  virtual void loadInterstitial(const std::string& adUnitId) = 0;
  /// Shows the loaded interstitial of that unit; onInterstitialAdFailedToDisplay when there is none.
  virtual void showInterstitial(const std::string& adUnitId) = 0;

  AdNotification<> onSdkInitialized;
  AdNotification<const std::string&, const AdInfo&> onInterstitialLoaded;
  AdNotification<const std::string&, const AdError&> onInterstitialLoadFailed;
  AdNotification<const std::string&, const AdInfo&> onInterstitialDisplayed;
  AdNotification<const std::string&, const AdInfo&> onInterstitialClicked;
  AdNotification<const std::string&, const AdInfo&> onInterstitialHidden;
  AdNotification<const std::string&, const AdError&, const AdInfo&> onInterstitialAdFailedToDisplay;
};

}  // namespace bus
