#pragma once
// The ads service: the two SDKs and the ids this build was given for them.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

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

  /// What an ad component keeps class-wide, held once per runtime instead: one default-made T,
  /// made on first use, living as long as the service.
  template <class T>
  T& perRuntime() {
    std::shared_ptr<void>& slot = perRuntime_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> perRuntime_;
};

}  // namespace bus
