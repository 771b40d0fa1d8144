/*
 * Runs the ad manager and the mediation interstitial against simulated SDKs inside a test scene. A
 * fixture installs the ids and the outcome of the loads, steps the scene in fixed frames, and the
 * tests then read the simulator's load records, banners and open interstitial. The two components
 * use different SDKs but share one screen, which the failed display test relies on. Delays are
 * checked on simulated time, to within a frame and a half.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdManager1.h"
#include "ads/Interstitial.h"
#include "engine/ads/SimulatedAds.h"
#include "platform/Overlay.h"
#include "platform/ReflectJson.h"
#include "support/TestScene.h"

namespace bus {
namespace {

using engine::AdKind;
using engine::AdSdk;
using engine::SimulatedAds;

// Made-up values of the shapes the SDKs use; a real build gets its own from its settings.
AdSettings testSettings() {
  // The values all differ and none is empty, so comparing an id catches a mix-up between ad units,
  // and the log test can search for each one.
  return {"unit-banner-TEST-0001", "unit-interstitial-TEST-0002", "unit-video-TEST-0003", "0a1b2c3d4e5f6a7b",
          std::string(43, 'K') + "_" + std::string(42, '7')};
}

constexpr float kFrame = 0.05f;

// In the patterns used here each letter settles one load of that SDK in request order, `f` for a
// failure and `s` for a success. With an empty pattern the loads succeed.
engine::SimulatedAdsOptions options(float loadDelay, std::string serving = "", std::string mediation = "") {
  engine::SimulatedAdsOptions o;
  o.loadDelay = loadDelay;
  o.servingPattern = std::move(serving);
  o.mediationPattern = std::move(mediation);
  return o;
}

struct AdsFixture {
  explicit AdsFixture(engine::SimulatedAdsOptions options = {}) : t(nullptr, {.frameSeconds = kFrame}) {
    // Settings and options go in before a test adds its component, because the manager fills its
    // empty id fields from them when it starts.
    sim().setSettings(testSettings());
    sim().setOptions(std::move(options));
  }
  // The cast to a reference throws if the runtime was built with some other ad implementation, so
  // a wrong setup fails at once.
  SimulatedAds& sim() { return dynamic_cast<SimulatedAds&>(t.runtime().ads()); }
  // Adding 0.5 rounds to the nearest frame; a quotient that lands just under a whole number would
  // otherwise lose a frame.
  void seconds(float s) { t.step(static_cast<int>(s / kFrame + 0.5f)); }
  // Returns copies, in the simulator's order, so a test can hold the list while later steps record
  // more loads.
  std::vector<SimulatedAds::Load> loads(AdSdk sdk, AdKind kind) {
    std::vector<SimulatedAds::Load> out;
    for (const auto& l : sim().loads())
      if (l.sdk == sdk && l.kind == kind) out.push_back(l);
    return out;
  }
  test::TestScene t;
};

const Json kLaterScene = Json::parse(R"({"objects": [
  {"name": "SecondAds", "components": [{"AdManager1": {"isOnTop": true}}]}]})");

TEST(AdManager1, StartsTheBannerAndAnInterstitialAndOutlivesItsScene) {
  for (bool onTop : {false, true}) {
    AdsFixture f(options(0.5f));
    GameObject& o = f.t.object("Ads");
    // Inactive while the component is added, so `isOnTop` is set before the manager starts and
    // places its banner.
    o.setActive(false);
    auto& m = o.addComponent<AdManager1>();
    m.isOnTop = onTop;
    o.setActive(true);
    EXPECT_EQ(m.bannerAdId, testSettings().bannerAdId) << "an empty field takes the build's setting";
    EXPECT_EQ(m.interstitialAdId, testSettings().interstitialAdId);
    f.seconds(1);
    EXPECT_EQ(o.name(), "AdManager1");
    EXPECT_TRUE(f.sim().servingInitialized());
    ASSERT_EQ(f.sim().banners().size(), 1u);
    const auto& banner = f.sim().banners()[0];
    EXPECT_EQ(banner.adUnitId, testSettings().bannerAdId);
    EXPECT_EQ(banner.position, onTop ? AdPosition::Top : AdPosition::Bottom);
    EXPECT_TRUE(banner.visible());
    auto interstitials = f.loads(AdSdk::Serving, AdKind::Interstitial);
    ASSERT_EQ(interstitials.size(), 1u);
    EXPECT_EQ(interstitials[0].adUnitId, testSettings().interstitialAdId);

    // A later scene brings its own manager: it goes at once, and the first one keeps its banner.
    f.t.load(kLaterScene, "Later");
    f.seconds(1);
    EXPECT_EQ(AdManager1::instance(f.t.runtime().services()), &m);
    EXPECT_EQ(f.t.scene().find("SecondAds"), nullptr);
    EXPECT_NE(f.t.scene().find("AdManager1"), nullptr);
    ASSERT_EQ(f.sim().banners().size(), 1u);
    EXPECT_TRUE(f.sim().banners()[0].visible());
    EXPECT_EQ(f.loads(AdSdk::Serving, AdKind::Interstitial).size(), 1u);
  }
}

// The instance belongs to a runtime's services. Were it shared by the whole process, `second`
// would count as a duplicate and be destroyed.
TEST(AdManager1, RuntimesSideBySideEachHaveTheirOwn) {
  AdsFixture a, b;
  auto& first = a.t.object("Ads").addComponent<AdManager1>();
  auto& second = b.t.object("Ads").addComponent<AdManager1>();
  EXPECT_EQ(AdManager1::instance(a.t.runtime().services()), &first);
  EXPECT_EQ(AdManager1::instance(b.t.runtime().services()), &second);
  EXPECT_FALSE(second.destroyed());
}

TEST(AdManager1, ShowInterstitialBeforeItHasLoadedStartsANewLoad) {
  AdsFixture f(options(2));
  auto& m = f.t.object("Ads").addComponent<AdManager1>();
  // Loads take 2 s, so at 0.5 s the first interstitial is still on its way; after 3 s more the
  // fresh one has arrived as well.
  f.seconds(0.5f);
  m.showInterstitial();
  EXPECT_FALSE(f.sim().openInterstitial()) << "still loading: nothing is shown";
  EXPECT_EQ(f.loads(AdSdk::Serving, AdKind::Interstitial).size(), 2u) << "a fresh interstitial is requested";
  f.seconds(3);
  m.showInterstitial();
  ASSERT_TRUE(f.sim().openInterstitial());
  EXPECT_EQ(f.sim().openInterstitial()->adUnitId, testSettings().interstitialAdId);
  EXPECT_EQ(f.loads(AdSdk::Serving, AdKind::Interstitial).size(), 2u);
  // The same message text marks more than one event, so the log is cleared to tie each match to
  // the step just made.
  f.t.log().clear();
  f.seconds(0.1f);
  EXPECT_TRUE(f.t.log().contains("OnAdLoaded event received.")) << "the opening notification";
  f.t.log().clear();
  f.sim().closeInterstitial();
  f.seconds(0.1f);
  EXPECT_TRUE(f.t.log().contains("OnAdLoaded event received.")) << "the closed notification";
  m.showInterstitial();
  EXPECT_FALSE(f.sim().openInterstitial()) << "an interstitial is shown once";
  EXPECT_EQ(f.loads(AdSdk::Serving, AdKind::Interstitial).size(), 3u);
}

TEST(AdManager1, FailedLoadsShowNothingAndTheNextShowAsksAgain) {
  // Loads in order: banner, first interstitial, then one per show that finds nothing loaded.
  AdsFixture f(options(0.5f, "fffs"));
  auto& m = f.t.object("Ads").addComponent<AdManager1>();
  f.seconds(1);
  EXPECT_FALSE(f.sim().banners()[0].visible()) << "the banner's load failed";
  // Attempt 0 requests the second interstitial, which fails on the third letter; attempt 1
  // requests the third, which succeeds on the fourth. The show after the loop therefore finds one
  // loaded.
  for (int attempt = 0; attempt < 2; ++attempt) {
    m.showInterstitial();
    EXPECT_FALSE(f.sim().openInterstitial()) << attempt;
    f.seconds(1);
  }
  EXPECT_EQ(f.loads(AdSdk::Serving, AdKind::Interstitial).size(), 3u);
  m.showInterstitial();
  EXPECT_TRUE(f.sim().openInterstitial());
}

/// Remembers the buttons drawn and clicks the one named.
class ClickingOverlay : public Overlay {
 public:
  // Left empty, it matches none of the labels, so the buttons are drawn and none is pressed.
  std::string click;
  // Grows with each frame drawn, so the layout check must follow exactly one step with the buttons
  // on.
  std::vector<std::pair<std::string, Rect>> drawn;
  void label(Rect, std::string_view) override {}
  bool button(Rect r, std::string_view text) override {
    drawn.emplace_back(std::string(text), r);
    return text == click;
  }
};

TEST(AdManager1, DebugButtonsOnlyWhenAskedAndTheyWork) {
  AdsFixture f(options(0.1f));
  ClickingOverlay overlay;
  f.t.runtime().setOverlay(&overlay);
  auto& m = f.t.object("Ads").addComponent<AdManager1>();
  f.seconds(1);
  EXPECT_TRUE(overlay.drawn.empty());

  m.isDebug = true;
  f.t.step();
  struct Expected {
    const char* label;
    float x, y;
  };
  // Order matters: the left column from top to bottom, then the right one.
  const Expected expected[] = {{"Load Full", 20, 0},  {"Load Video", 20, 80},  {"Show Banner", 20, 160},
                               {"Show Full", 200, 0}, {"Show Video", 200, 80}, {"Hide Banner", 200, 160}};
  ASSERT_EQ(overlay.drawn.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(overlay.drawn[i].first, expected[i].label);
    EXPECT_EQ(overlay.drawn[i].second.x, expected[i].x);
    EXPECT_EQ(overlay.drawn[i].second.y, expected[i].y);
    EXPECT_EQ(overlay.drawn[i].second.width, 100);
    EXPECT_EQ(overlay.drawn[i].second.height, 60);
  }

  // The click lasts one step, or the button would fire on each frame of the wait. The 0.5 s that
  // follow outlast the 0.1 s load delay.
  auto press = [&](const char* label) {
    overlay.click = label;
    f.t.step();
    overlay.click.clear();
    f.seconds(0.5f);
  };
  press("Hide Banner");
  EXPECT_FALSE(f.sim().banners()[0].visible());
  press("Show Banner");
  // Show Banner creates a new banner instead of bringing back the hidden one, hence the second
  // entry.
  ASSERT_EQ(f.sim().banners().size(), 2u);
  EXPECT_TRUE(f.sim().banners()[1].visible());
  press("Show Full");
  EXPECT_TRUE(f.sim().openInterstitial());
  press("Load Full");
  press("Show Video");
  // The three are the first banner, the first interstitial and the second banner.
  EXPECT_EQ(f.sim().loads().size(), 3u) << "the other buttons ask for nothing";
  // The overlay is declared after the fixture and so is destroyed first; the runtime must let go
  // of its pointer before that.
  f.t.runtime().setOverlay(nullptr);
}

struct MediationFixture : AdsFixture {
  explicit MediationFixture(std::string pattern) : AdsFixture(options(0.5f, "", pattern)) {
    ad = &t.object("Mediation").addComponent<Interstitial>();
    seconds(0.2f);  // the SDK reports itself initialised
  }
  /// Seconds from each failed load's result to the next request.
  std::vector<double> retryGaps() {
    auto l = loads(AdSdk::Mediation, AdKind::Interstitial);
    std::vector<double> out;
    // The last load has no later request to measure to. Writing the test as `i + 1 < l.size()`
    // also keeps an empty list from wrapping round, as `l.size() - 1` would.
    for (std::size_t i = 0; i + 1 < l.size(); ++i)
      if (!l[i].succeeded && l[i].completedAt) out.push_back(l[i + 1].requestedAt - *l[i].completedAt);
    return out;
  }
  Interstitial* ad;
};

void expectGaps(const std::vector<double>& gaps, const std::vector<double>& expected) {
  // A failed ASSERT leaves only this helper, here before `expected` could be read past its end;
  // the calling test goes on.
  ASSERT_EQ(gaps.size(), expected.size());
  for (std::size_t i = 0; i < gaps.size(); ++i)
    EXPECT_NEAR(gaps[i], expected[i], kFrame * 1.5) << "retry " << i;
}

TEST(Interstitial, InitialisesTheSdkWithTheKeyAndShowsWhatArrives) {
  MediationFixture f("s");
  EXPECT_TRUE(f.sim().mediationInitialized());
  EXPECT_EQ(f.sim().mediationKey(), testSettings().mediationSdkKey);
  EXPECT_TRUE(f.sim().loads().empty()) << "initialising asks for no ad";
  f.ad->LoadInterstitial();
  f.seconds(1);
  ASSERT_TRUE(f.sim().openInterstitial());
  EXPECT_EQ(f.sim().openInterstitial()->sdk, AdSdk::Mediation);
  EXPECT_EQ(f.sim().openInterstitial()->adUnitId, testSettings().mediationInterstitialId);
  f.sim().closeInterstitial();
  f.seconds(1);
  EXPECT_EQ(f.sim().loads().size(), 1u) << "closing asks for nothing";
}

TEST(Interstitial, FailedLoadsBackOffAndASuccessResetsTheDelay) {
  MediationFixture f("fffsf");
  f.ad->LoadInterstitial();
  // Four loads of 0.5 s and waits of 2, 4 and 8 s make 16 s; the extra 0.2 s absorbs frame
  // rounding.
  f.seconds(0.5f * 4 + 2 + 4 + 8 + 0.2f);
  expectGaps(f.retryGaps(), {2, 4, 8});
  EXPECT_TRUE(f.sim().openInterstitial()) << "the fourth load arrived and was shown at once";
  EXPECT_EQ(f.ad->retryAttempt, 0);
  f.sim().closeInterstitial();
  f.ad->LoadInterstitial();  // fails from now on
  f.seconds(0.5f * 3 + 2 + 4 + 0.2f);
  // The successful load adds no gap, so the list runs from 8 straight to the new 2. The seventh
  // load has failed by now, but its 8 s wait is still running.
  expectGaps(f.retryGaps(), {2, 4, 8, 2, 4});
}

TEST(Interstitial, BackOffStopsGrowingAt64Seconds) {
  MediationFixture f("f");
  f.ad->LoadInterstitial();
  // Nine loads with eight waits between them, 4.5 + 254 s in all.
  f.seconds(0.5f * 9 + 2 + 4 + 8 + 16 + 32 + 64 + 64 + 64 + 0.2f);
  expectGaps(f.retryGaps(), {2, 4, 8, 16, 32, 64, 64, 64});
  // The counter goes on past the cap: the sixth failure already waits 64 s, and the ninth is
  // counted though its wait has not ended.
  EXPECT_EQ(f.ad->retryAttempt, 9);
}

TEST(Interstitial, AFailedDisplayLoadsAgainAtOnce) {
  MediationFixture f("s");
  auto& manager = f.t.object("Ads").addComponent<AdManager1>();
  f.seconds(1);
  manager.showInterstitial();  // the other SDK's ad covers the screen
  ASSERT_TRUE(f.sim().openInterstitial());
  f.ad->LoadInterstitial();
  // Long enough for the load to arrive and its show to fail, but too short for the 2 s wait that
  // follows a failed load.
  f.seconds(0.5f + 0.2f);
  auto l = f.loads(AdSdk::Mediation, AdKind::Interstitial);
  ASSERT_EQ(l.size(), 2u) << "the show failed, so a new load started";
  EXPECT_NEAR(l[1].requestedAt, *l[0].completedAt, kFrame * 1.5);
}

TEST(Interstitial, APendingRetryEndsWithTheComponent) {
  MediationFixture f("f");
  f.ad->LoadInterstitial();
  f.seconds(1);
  f.t.scene().destroyImmediate(f.ad->gameObject());
  // The load failed at about 0.5 s and its retry was due 2 s later, so a retry that outlived the
  // component would show up as a second load.
  f.seconds(10);
  EXPECT_EQ(f.sim().loads().size(), 1u);
  // A new scene's component attaches afresh; the old handlers are gone with their owner.
  auto& next = f.t.object("Mediation2").addComponent<Interstitial>();
  f.seconds(0.2f);
  next.LoadInterstitial();
  f.seconds(1);
  // One second holds one failed load and not yet its retry, and the count starts afresh with the
  // new component.
  EXPECT_EQ(next.retryAttempt, 1);
  EXPECT_EQ(f.sim().mediation().onInterstitialLoadFailed.handlerCount(), 1u);
}

TEST(AdManager1, TheFirstScenesManagerGoesOnToTheGarageWithItsBanner) {
  AdsFixture f(options(0.5f));
  ASSERT_TRUE(f.t.runtime().loadSceneNow("Profile"));
  f.seconds(1);
  AdManager1* first = AdManager1::instance(f.t.runtime().services());
  ASSERT_TRUE(first) << "the profile screen brings the ad manager";
  ASSERT_EQ(f.sim().banners().size(), 1u);
  EXPECT_TRUE(f.sim().banners()[0].visible());

  ASSERT_TRUE(f.t.runtime().loadSceneNow("Garage"));
  f.seconds(1);
  // The same pointer means the component itself was carried across, not built again.
  EXPECT_EQ(AdManager1::instance(f.t.runtime().services()), first);
  GameObject* kept = f.t.scene().find("AdManager1");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->getComponent<AdManager1>(), first);
  ASSERT_EQ(f.sim().banners().size(), 1u) << "no second banner in the garage";
  EXPECT_TRUE(f.sim().banners()[0].visible());
  EXPECT_EQ(f.sim().banners()[0].adUnitId, testSettings().bannerAdId);
}

TEST(Ads, IdsAndKeyNeverReachTheLog) {
  MediationFixture f("fs");
  // Gives the serving SDK a failure too, before the manager starts, so messages for failed and
  // successful loads are both searched.
  f.sim().setOptions(options(0.5f, "fs", "fs"));
  auto& manager = f.t.object("Ads").addComponent<AdManager1>();
  manager.isDebug = true;
  f.ad->LoadInterstitial();
  // Covers the failed load, its wait and the second load: 0.5 + 2 + 0.5 = 3 s.
  f.seconds(4);
  manager.showInterstitial();
  manager.hideBannerAd();
  f.seconds(1);
  f.sim().closeInterstitial();
  f.seconds(1);
  f.sim().closeInterstitial();
  f.seconds(1);
  // With an empty log the search below would pass without checking anything.
  ASSERT_FALSE(f.t.log().entries().empty());
  AdSettings s = testSettings();
  for (const auto& e : f.t.log().entries())
    for (const std::string* secret : {&s.bannerAdId, &s.interstitialAdId, &s.rewardVideoAdId,
                                      &s.mediationInterstitialId, &s.mediationSdkKey})
      EXPECT_EQ(e.message.find(*secret), std::string::npos) << e.message;
  EXPECT_TRUE(f.t.log().contains("ads: mediation interstitial shown"));
  EXPECT_TRUE(f.t.log().contains("ads: banner hidden"));
}

}  // namespace
}  // namespace bus
