#include "engine/ads/SimulatedAds.h"

#include <algorithm>

namespace bus::engine {

namespace {

const char* where(AdPosition p) { return p == AdPosition::Top ? "top" : "bottom"; }

AdInfo infoFor(const std::string& unit) { return AdInfo{unit, "simulated"}; }

class SimBanner;
class SimInterstitial;

}  // namespace

struct SimulatedAds::Core {
  struct Pending {
    double due;
    std::uint64_t seq;
    std::function<void()> fire;
  };

  class Serving final : public AdServingSdk {
   public:
    explicit Serving(Core& core) : core_(core) {}
    void initialize() override;
    std::shared_ptr<BannerView> createBanner(std::string adUnitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(std::string adUnitId) override;
    std::weak_ptr<Core> self;

   private:
    Core& core_;
  };

  class Mediation final : public MediationSdk {
   public:
    explicit Mediation(Core& core) : core_(core) {}
    void setSdkKey(std::string key) override { core_.key = std::move(key); }
    void initializeSdk() override;
    void loadInterstitial(const std::string& adUnitId) override;
    void showInterstitial(const std::string& adUnitId) override;

   private:
    Core& core_;
  };

  explicit Core(Log& l, SimulatedAdsOptions o) : log(l), options(std::move(o)) {}

  void schedule(double delay, std::function<void()> fire) {
    pending.push_back({clock + std::max(0.0, delay), nextSeq++, std::move(fire)});
  }

  /// Records a load and decides its outcome now; the result is delivered after the load delay.
  std::size_t startLoad(AdSdk sdk, AdKind kind, const std::string& unit, bool& succeeds) {
    std::size_t& counter = sdk == AdSdk::Serving ? servingLoads : mediationLoads;
    const std::string& pattern = sdk == AdSdk::Serving ? options.servingPattern : options.mediationPattern;
    char c = pattern.empty() ? 's' : pattern[std::min(counter, pattern.size() - 1)];
    ++counter;
    succeeds = c != 'f' && !unit.empty();
    if (unit.empty()) log.debug("ads: a load without an ad unit id fails; set the ad settings of the build");
    loads.push_back({sdk, kind, unit, clock, std::nullopt, false});
    return loads.size() - 1;
  }

  void finishLoad(std::size_t index, bool ok) {
    loads[index].completedAt = clock;
    loads[index].succeeded = ok;
  }

  Log& log;
  SimulatedAdsOptions options;
  double clock = 0;
  std::uint64_t nextSeq = 0;
  std::vector<Pending> pending;
  std::vector<Banner> banners;
  std::optional<OpenInterstitial> open;
  /// Kept alive while it is on the screen, so that its closed notification still arrives.
  std::shared_ptr<SimInterstitial> openServing;
  std::vector<Load> loads;
  std::size_t servingLoads = 0;
  std::size_t mediationLoads = 0;
  bool servingInitialized = false;
  bool mediationInitialized = false;
  std::string key;
  /// Mediation units with an interstitial loaded and not yet shown.
  std::vector<std::string> mediationReady;
  Serving serving{*this};
  Mediation mediation{*this};
};

namespace {

class SimBanner final : public BannerView {
 public:
  SimBanner(std::weak_ptr<SimulatedAds::Core> core, std::size_t index)
      : core_(std::move(core)), index_(index) {}

  void loadAd(const AdRequest&) override {
    auto core = core_.lock();
    if (!core) return;
    bool ok = false;
    std::size_t load = core->startLoad(AdSdk::Serving, AdKind::Banner, core->banners[index_].adUnitId, ok);
    SimulatedAds::Core* c = core.get();
    std::size_t i = index_;
    core->schedule(core->options.loadDelay, [c, i, load, ok] {
      c->finishLoad(load, ok);
      if (!ok) {
        c->log.debug("ads: banner failed to load");
        return;
      }
      auto& b = c->banners[i];
      b.loaded = true;
      if (!b.hidden) c->log.info(std::string("ads: banner shown at the ") + where(b.position));
    });
  }

  void hide() override {
    if (auto core = core_.lock()) {
      auto& b = core->banners[index_];
      if (b.visible()) core->log.info("ads: banner hidden");
      b.hidden = true;
    }
  }

  void show() override {
    if (auto core = core_.lock()) {
      auto& b = core->banners[index_];
      b.hidden = false;
      if (b.visible()) core->log.info(std::string("ads: banner shown at the ") + where(b.position));
    }
  }

 private:
  std::weak_ptr<SimulatedAds::Core> core_;
  std::size_t index_;
};

class SimInterstitial final : public InterstitialAd, public std::enable_shared_from_this<SimInterstitial> {
 public:
  SimInterstitial(std::weak_ptr<SimulatedAds::Core> core, std::string unit)
      : core_(std::move(core)), unit_(std::move(unit)) {}

  void loadAd(const AdRequest&) override {
    auto core = core_.lock();
    if (!core) return;
    bool ok = false;
    std::size_t load = core->startLoad(AdSdk::Serving, AdKind::Interstitial, unit_, ok);
    SimulatedAds::Core* c = core.get();
    std::weak_ptr<SimInterstitial> me = weak_from_this();
    core->schedule(core->options.loadDelay, [c, me, load, ok] {
      c->finishLoad(load, ok);
      if (!ok) c->log.debug("ads: interstitial failed to load");
      if (auto self = me.lock(); self && ok && !self->shown_) self->loaded_ = true;
    });
  }

  bool isLoaded() const override { return loaded_; }

  void show() override {
    auto core = core_.lock();
    if (!core || !loaded_) return;
    if (core->open) {
      core->log.debug("ads: an interstitial is already on the screen");
      return;
    }
    loaded_ = false;
    shown_ = true;
    core->open = SimulatedAds::OpenInterstitial{AdSdk::Serving, unit_};
    core->openServing = shared_from_this();
    core->log.info("ads: interstitial shown");
    std::weak_ptr<SimInterstitial> me = weak_from_this();
    core->schedule(0, [me] {
      if (auto self = me.lock()) self->onAdOpening.notify();
    });
  }

 private:
  std::weak_ptr<SimulatedAds::Core> core_;
  std::string unit_;
  bool loaded_ = false;
  bool shown_ = false;
};

}  // namespace

void SimulatedAds::Core::Serving::initialize() {
  core_.schedule(0, [c = &core_] { c->servingInitialized = true; });
}

std::shared_ptr<BannerView> SimulatedAds::Core::Serving::createBanner(std::string adUnitId, AdSize,
                                                                      AdPosition position) {
  Banner b;
  b.id = static_cast<int>(core_.banners.size()) + 1;
  b.adUnitId = std::move(adUnitId);
  b.position = position;
  core_.banners.push_back(std::move(b));
  return std::make_shared<SimBanner>(self, core_.banners.size() - 1);
}

std::shared_ptr<InterstitialAd> SimulatedAds::Core::Serving::createInterstitial(std::string adUnitId) {
  return std::make_shared<SimInterstitial>(self, std::move(adUnitId));
}

void SimulatedAds::Core::Mediation::initializeSdk() {
  core_.schedule(0, [c = &core_] {
    c->mediationInitialized = true;
    c->mediation.onSdkInitialized.notify();
  });
}

void SimulatedAds::Core::Mediation::loadInterstitial(const std::string& adUnitId) {
  bool ok = false;
  std::size_t load = core_.startLoad(AdSdk::Mediation, AdKind::Interstitial, adUnitId, ok);
  core_.schedule(core_.options.loadDelay, [c = &core_, load, ok, unit = adUnitId] {
    c->finishLoad(load, ok);
    if (!ok) {
      c->log.debug("ads: mediation interstitial failed to load");
      c->mediation.onInterstitialLoadFailed.notify(unit, AdError{204, "no fill"});
      return;
    }
    if (std::find(c->mediationReady.begin(), c->mediationReady.end(), unit) == c->mediationReady.end())
      c->mediationReady.push_back(unit);
    c->mediation.onInterstitialLoaded.notify(unit, infoFor(unit));
  });
}

void SimulatedAds::Core::Mediation::showInterstitial(const std::string& adUnitId) {
  auto ready = std::find(core_.mediationReady.begin(), core_.mediationReady.end(), adUnitId);
  if (ready == core_.mediationReady.end() || core_.open) {
    AdError error{-1, ready == core_.mediationReady.end() ? "no ad loaded" : "an ad is already showing"};
    core_.schedule(0, [c = &core_, unit = adUnitId, error] {
      c->mediation.onInterstitialAdFailedToDisplay.notify(unit, error, infoFor(unit));
    });
    return;
  }
  core_.mediationReady.erase(ready);
  core_.open = OpenInterstitial{AdSdk::Mediation, adUnitId};
  core_.log.info("ads: mediation interstitial shown");
  core_.schedule(
      0, [c = &core_, unit = adUnitId] { c->mediation.onInterstitialDisplayed.notify(unit, infoFor(unit)); });
}

SimulatedAds::SimulatedAds(Log& log, AdSettings settings, SimulatedAdsOptions options)
    : settings_(std::move(settings)), core_(std::make_shared<Core>(log, std::move(options))) {
  core_->serving.self = core_;
}

SimulatedAds::~SimulatedAds() = default;

AdServingSdk& SimulatedAds::serving() { return core_->serving; }
MediationSdk& SimulatedAds::mediation() { return core_->mediation; }
void SimulatedAds::setOptions(SimulatedAdsOptions options) { core_->options = std::move(options); }
const SimulatedAdsOptions& SimulatedAds::options() const { return core_->options; }
double SimulatedAds::clock() const { return core_->clock; }
const std::vector<SimulatedAds::Banner>& SimulatedAds::banners() const { return core_->banners; }
const std::optional<SimulatedAds::OpenInterstitial>& SimulatedAds::openInterstitial() const {
  return core_->open;
}
const std::vector<SimulatedAds::Load>& SimulatedAds::loads() const { return core_->loads; }
bool SimulatedAds::servingInitialized() const { return core_->servingInitialized; }
bool SimulatedAds::mediationInitialized() const { return core_->mediationInitialized; }
const std::string& SimulatedAds::mediationKey() const { return core_->key; }

void SimulatedAds::update(float seconds) {
  Core& c = *core_;
  c.clock += std::max(0.0f, seconds);
  // Only what was due before this update: a notification's handler may start a new load with no
  // delay, which then waits for the next frame instead of looping here.
  std::vector<Core::Pending> due;
  auto split = std::stable_partition(c.pending.begin(), c.pending.end(),
                                     [&](const Core::Pending& p) { return p.due > c.clock + 1e-9; });
  std::move(split, c.pending.end(), std::back_inserter(due));
  c.pending.erase(split, c.pending.end());
  std::sort(due.begin(), due.end(),
            [](const auto& a, const auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& p : due) p.fire();
}

void SimulatedAds::closeInterstitial() {
  Core& c = *core_;
  if (!c.open) return;
  OpenInterstitial was = *c.open;
  c.open.reset();
  c.log.info("ads: interstitial closed");
  if (was.sdk == AdSdk::Serving) {
    std::shared_ptr<SimInterstitial> ad = std::move(c.openServing);
    c.schedule(0, [ad] {
      if (ad) ad->onAdClosed.notify();
    });
  } else {
    c.schedule(0, [cp = &c, unit = was.adUnitId] {
      cp->mediation.onInterstitialHidden.notify(unit, infoFor(unit));
    });
  }
}

void SimulatedAds::dismissBanner(int id) {
  for (auto& b : core_->banners)
    if (b.id == id) b.hidden = true;
}

void SimulatedAds::clickInterstitial() {
  Core& c = *core_;
  if (!c.open || c.open->sdk != AdSdk::Mediation) return;
  c.schedule(0, [cp = &c, unit = c.open->adUnitId] {
    cp->mediation.onInterstitialClicked.notify(unit, infoFor(unit));
  });
}

}  // namespace bus::engine
