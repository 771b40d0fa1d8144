#pragma once
// Both ad SDKs simulated: the real ones exist only on phones. Loads complete after a delay and
// succeed or fail by a pattern; shows set a state that the window draws as placeholders and that
// tests read, and write a log line that never carries an ad unit id or the key.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Trace.h"
#include "platform/Log.h"
#include "platform/ads/Ads.h"

namespace bus::engine {

struct SimulatedAdsOptions {
  /// Seconds from a load request to its result.
  float loadDelay = 1.0f;
  /// Outcomes of successive loads, one letter each: 'f' fails, anything else succeeds; past the end
  /// the last letter repeats ("ffs": fail, fail, then succeed from then on). Empty: all succeed.
  std::string servingPattern;
  std::string mediationPattern;
  /// A loaded interstitial fails to display when shown, as a real SDK's can.
  bool displayFails = false;
};

/// Reads `--ads` settings: comma-separated "serving=PATTERN", "mediation=PATTERN", "delay=SECONDS",
/// "display=fail"; false, saying what is wrong, otherwise.
bool parseAdsOptions(std::string_view text, SimulatedAdsOptions& out, std::string& error);

enum class AdSdk { Serving, Mediation };
enum class AdKind { Banner, Interstitial };

class SimulatedAds final : public Ads {
 public:
  struct Banner {
    int id = 0;
    std::string adUnitId;
    AdPosition position = AdPosition::Bottom;
    bool loaded = false;
    bool hidden = false;
    bool visible() const { return loaded && !hidden; }
  };
  struct Load {
    AdSdk sdk = AdSdk::Serving;
    AdKind kind = AdKind::Interstitial;
    std::string adUnitId;
    /// On the simulation's clock.
    double requestedAt = 0;
    std::optional<double> completedAt;
    bool succeeded = false;
  };
  struct OpenInterstitial {
    AdSdk sdk = AdSdk::Serving;
    std::string adUnitId;
  };

  SimulatedAds(Log& log, AdSettings settings, SimulatedAdsOptions options = {});
  ~SimulatedAds() override;

  AdServingSdk& serving() override;
  MediationSdk& mediation() override;
  const AdSettings& settings() const override { return settings_; }

  void setSettings(AdSettings settings) { settings_ = std::move(settings); }
  /// Where the calls the game makes and the notifications sent back are recorded, never with an id
  /// or the key.
  void setTrace(const Trace* trace);
  void setOptions(SimulatedAdsOptions options);
  const SimulatedAdsOptions& options() const;

  /// Advances the simulation's clock and delivers the notifications that have come due; the runtime
  /// calls it once a frame with unscaled time, as a real SDK runs on its own clock.
  void update(float seconds);
  double clock() const;

  // What is on the screen, and what happened, for the window and for tests.
  const std::vector<Banner>& banners() const;
  const std::optional<OpenInterstitial>& openInterstitial() const;
  const std::vector<Load>& loads() const;
  bool servingInitialized() const;
  bool mediationInitialized() const;
  const std::string& mediationKey() const;

  /// The player closes the open interstitial / taps it.
  void closeInterstitial();
  void clickInterstitial();
  /// The player closes a banner's placeholder in the window; the game's handle is left as it is.
  void dismissBanner(int id);

  struct Core;

 private:
  AdSettings settings_;
  std::shared_ptr<Core> core_;
};

/// The ad settings of this build: the CMake cache values, each overridden by its environment
/// variable when that is set (BUSGAME_AD_BANNER_ID, BUSGAME_AD_INTERSTITIAL_ID,
/// BUSGAME_AD_REWARD_VIDEO_ID, BUSGAME_AD_MEDIATION_INTERSTITIAL_ID, BUSGAME_AD_MEDIATION_SDK_KEY).
AdSettings adSettingsFromBuild();

}  // namespace bus::engine
