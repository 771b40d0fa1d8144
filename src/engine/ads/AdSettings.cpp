#include <cstdlib>

#include "engine/ads/SimulatedAds.h"

// The values come from the CMake cache (see the top-level CMakeLists.txt), empty unless set there.

namespace bus::engine {

namespace {

std::string fromEnvironment(const char* name, const char* built) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string(built);
}

}  // namespace

AdSettings adSettingsFromBuild() {
  AdSettings s;
  s.bannerAdId = fromEnvironment("BUSGAME_AD_BANNER_ID", BUSGAME_AD_BANNER_ID);
  s.interstitialAdId = fromEnvironment("BUSGAME_AD_INTERSTITIAL_ID", BUSGAME_AD_INTERSTITIAL_ID);
  s.rewardVideoAdId = fromEnvironment("BUSGAME_AD_REWARD_VIDEO_ID", BUSGAME_AD_REWARD_VIDEO_ID);
  s.mediationInterstitialId =
      fromEnvironment("BUSGAME_AD_MEDIATION_INTERSTITIAL_ID", BUSGAME_AD_MEDIATION_INTERSTITIAL_ID);
  s.mediationSdkKey = fromEnvironment("BUSGAME_AD_MEDIATION_SDK_KEY", BUSGAME_AD_MEDIATION_SDK_KEY);
  return s;
}

}  // namespace bus::engine
