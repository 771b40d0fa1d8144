#pragma once
// The ads service: the two SDKs and the ids this build was given for them.

#include <memory>
#include <string>

#include "platform/ads/AdServingSdk.h"
#include "platform/ads/MediationSdk.h"

namespace bus {

/// Ad unit ids and the mediation key: settings of the build, never written to the log.
struct AdSettings {
  std::string bannerAdId;
  std::string interstitialAdId;
  std::string rewardVideoAdId;
  /// The mediation SDK's interstitial unit.
  std::string mediationInterstitialId;
  std::string mediationSdkKey;
};

class Ads {
 public:
  virtual ~Ads() = default;
  virtual AdServingSdk& serving() = 0;
  virtual MediationSdk& mediation() = 0;
  virtual const AdSettings& settings() const = 0;
};

}  // namespace bus
