/*
 * Runs the mediation interstitial as a cycle of SDK events. onBegin starts the SDK, and its
 * initialized event attaches the ad handlers without requesting an ad; the first request comes
 * through LoadInterstitial. From then on a loaded ad is shown at once, and a failure to load or to
 * display leads to another request.
 */
#include "ads/Interstitial.h"

#include <algorithm>

#include "platform/Reflect.h"
#include "platform/Services.h"
#include "platform/ads/Ads.h"

namespace bus {

namespace {
constexpr int kMaxBackoffExponent = 6;  // 64 s
}

void Interstitial::describe(ClassBuilder<Interstitial>& c) {
  c.field("adUnitId", &Interstitial::adUnitId)
      .secret()
      .field("retryAttempt", &Interstitial::retryAttempt)
      .op("LoadInterstitial", &Interstitial::LoadInterstitial);
}

float Interstitial::retryDelay(int failures) {
  // The clamp bounds the shift as well as the wait: 3 failures give 8 seconds, 6 give 64, and 10
  // still give 64.
  return static_cast<float>(1 << std::clamp(failures, 0, kMaxBackoffExponent));
}

void Interstitial::onCreate() {
  if (adUnitId.empty()) adUnitId = services().ads().settings().mediationInterstitialId;
}

void Interstitial::onBegin() {
  Ads& ads = services().ads();
  MediationSdk& sdk = ads.mediation();
  // Attached before initializeSdk, so that the event can't fire with no handler in place.
  sdk.onSdkInitialized.attach(*this, [this] { InitializeInterstitialAds(); });
  sdk.setSdkKey(ads.settings().mediationSdkKey);
  sdk.initializeSdk();
}

void Interstitial::InitializeInterstitialAds() {
  MediationSdk& sdk = services().ads().mediation();
  sdk.onInterstitialLoaded.attach(
      *this, [this](const std::string& unit, const AdInfo& info) { OnInterstitialLoadedEvent(unit, info); });
  sdk.onInterstitialLoadFailed.attach(*this, [this](const std::string& unit, const AdError& error) {
    OnInterstitialLoadFailedEvent(unit, error);
  });
  sdk.onInterstitialDisplayed.attach(*this, [this](const std::string& unit, const AdInfo& info) {
    OnInterstitialDisplayedEvent(unit, info);
  });
  sdk.onInterstitialClicked.attach(
      *this, [this](const std::string& unit, const AdInfo& info) { OnInterstitialClickedEvent(unit, info); });
  sdk.onInterstitialHidden.attach(
      *this, [this](const std::string& unit, const AdInfo& info) { OnInterstitialHiddenEvent(unit, info); });
  sdk.onInterstitialAdFailedToDisplay.attach(
      *this, [this](const std::string& unit, const AdError& error, const AdInfo& info) {
        OnInterstitialAdFailedToDisplayEvent(unit, error, info);
      });
}

void Interstitial::LoadInterstitial() { services().ads().mediation().loadInterstitial(adUnitId); }

void Interstitial::OnInterstitialLoadedEvent(const std::string& unit, const AdInfo&) {
  services().ads().mediation().showInterstitial(unit);
  // The next failure starts again from the shortest wait.
  retryAttempt = 0;
}

void Interstitial::OnInterstitialLoadFailedEvent(const std::string&, const AdError&) {
  // Counted before the delay is worked out, so the first failure waits 2 seconds, not 1.
  retryAttempt += 1;
  invokeAfter("LoadInterstitial", retryDelay(retryAttempt), [this] { LoadInterstitial(); });
}

void Interstitial::OnInterstitialAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
  // Requests again without a delay and leaves retryAttempt alone, since only failed loads count
  // towards the backoff.
  LoadInterstitial();
}

// Showing, clicking and closing request nothing, so after a displayed ad the cycle rests until
// LoadInterstitial is called again.
void Interstitial::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {}
void Interstitial::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {}
void Interstitial::OnInterstitialHiddenEvent(const std::string&, const AdInfo&) {}

}  // namespace bus
