#pragma once
// Interstitial: the mediation SDK's interstitial. Once asked to load, it shows the ad as soon as it
// arrives; failed loads retry after 2, 4, 8 ... 64 seconds, for as long as the scene lasts.

#include <string>

#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
struct AdInfo;
struct AdError;

class Interstitial : public SceneComponent {
 public:
  /// Filled from the build's ad settings when left empty in the scene.
  std::string adUnitId;
  /// Consecutive failed loads.
  int retryAttempt = 0;

  void onCreate() override;
  void onBegin() override;

  void LoadInterstitial();
  void InitializeInterstitialAds();
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const AdError& error);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error,
                                            const AdInfo& adInfo);

  /// Seconds before the next load after `failures` failed ones in a row.
  static float retryDelay(int failures);

  static void describe(ClassBuilder<Interstitial>& c);
};

}  // namespace bus
