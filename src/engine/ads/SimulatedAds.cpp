/*
 * Plays both ad SDKs against one simulated clock. A call from the game changes the state in the
 * shared Core, may write a trace line, and queues its result or notification as a callback with a
 * due time; update() moves the clock on and fires what has come due, so notifications reach the
 * game from there and not from inside its own call. Both SDKs share one slot for the interstitial
 * on the screen, which the player's side empties through closeInterstitial(). Ad objects handed to
 * the game hold weak pointers to Core and do nothing once the simulation is gone.
 */
#include "engine/ads/SimulatedAds.h"

#include <algorithm>

#include "engine/input/InputEvent.h"

namespace bus::engine {

namespace {

const char* where(AdPosition p) { return p == AdPosition::Top ? "top" : "bottom"; }

AdInfo infoFor(const std::string& unit) { return AdInfo{unit, "simulated"}; }

class SimBanner;
// Declared ahead because Core holds a shared pointer to it, which an incomplete type allows.
class SimInterstitial;

}  // namespace

// Must not be copied or moved: the two SDK members keep references to the Core they were built in.
struct SimulatedAds::Core {
  struct Pending {
    double due;
    // Breaks ties, so that callbacks due at the same time fire in the order they were scheduled.
    std::uint64_t seq;
    std::function<void()> fire;
  };

  class Serving final : public AdServingSdk {
   public:
    explicit Serving(Core& core) : core_(core) {}
    void initialize() override;
    std::shared_ptr<BannerView> createBanner(std::string adUnitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(std::string adUnitId) override;
    // Weak, since a shared pointer here would make Core own itself and never be freed.
    std::weak_ptr<Core> self;

   private:
    Core& core_;
  };

  class Mediation final : public MediationSdk {
   public:
    explicit Mediation(Core& core) : core_(core) {}
    void setSdkKey(std::string key) override {
      // Tells whether there is a key, not what it is, and must run before the key is moved away.
      core_.say(key.empty() ? "mediation: an empty key handed over" : "mediation: key handed over");
      core_.key = std::move(key);
    }
    void initializeSdk() override;
    void loadInterstitial(const std::string& adUnitId) override;
    void showInterstitial(const std::string& adUnitId) override;

   private:
    Core& core_;
  };

  explicit Core(Log& l, SimulatedAdsOptions o) : log(l), options(std::move(o)) {}

  // A negative delay counts as 0, and a delay of 0 still waits for the next update(). With the
  // clock at 5, a delay of 1 comes due at 6.
  void schedule(double delay, std::function<void()> fire) {
    pending.push_back({clock + std::max(0.0, delay), nextSeq++, std::move(fire)});
  }

  /// Records a load and decides its outcome now; the result is delivered after the load delay.
  std::size_t startLoad(AdSdk sdk, AdKind kind, const std::string& unit, bool& succeeds) {
    // Each SDK counts its own loads, and the serving SDK's banners and interstitials draw on the
    // same count.
    std::size_t& counter = sdk == AdSdk::Serving ? servingLoads : mediationLoads;
    const std::string& pattern = sdk == AdSdk::Serving ? options.servingPattern : options.mediationPattern;
    // Past the end the index stays on the last letter: with "ffs", loads 0 and 1 read 'f', load 2
    // reads 's', and load 7 gives min(7, 2) = 2, again 's'.
    char c = pattern.empty() ? 's' : pattern[std::min(counter, pattern.size() - 1)];
    ++counter;
    // An empty unit fails whatever the letter says, yet it has used up its letter.
    succeeds = c != 'f' && !unit.empty();
    if (unit.empty()) log.debug("ads: a load without an ad unit id fails; set the ad settings of the build");
    loads.push_back({sdk, kind, unit, clock, std::nullopt, false});
    // An index and not a reference, because later loads may reallocate the vector before this one
    // finishes. Entries are never removed, so the index stays right.
    return loads.size() - 1;
  }

  void say(const std::string& text) const {
    if (trace) trace->write(TraceChannel::Ads, text);
  }

  void finishLoad(std::size_t index, bool ok) {
    // The clock of the update that delivers the result, which can be later than the due time: a
    // delay of 1 with updates of 0.4 completes at about 1.2.
    loads[index].completedAt = clock;
    loads[index].succeeded = ok;
  }

  Log& log;
  const Trace* trace = nullptr;
  SimulatedAdsOptions options;
  double clock = 0;
  std::uint64_t nextSeq = 0;
  std::vector<Pending> pending;
  // Only appended to: banner handles refer to their entry by index.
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
    // The callback waits in Core's own queue, so a shared pointer in it would keep Core alive in a
    // cycle. A plain pointer will do, as the queue goes when Core goes.
    SimulatedAds::Core* c = core.get();
    std::size_t i = index_;
    c->say("serving: banner " + std::to_string(c->banners[i].id) + " load");
    core->schedule(core->options.loadDelay, [c, i, load, ok] {
      c->finishLoad(load, ok);
      c->say("serving: banner " + std::to_string(c->banners[i].id) + (ok ? " loaded" : " failed to load"));
      // A failure leaves `loaded` as it was, so a banner loaded earlier stays up.
      if (!ok) {
        c->log.debug("ads: banner failed to load");
        return;
      }
      // Looked up again when the result arrives, since banners created meanwhile may have moved
      // the entries.
      auto& b = c->banners[i];
      b.loaded = true;
      if (!b.hidden) c->log.info(std::string("ads: banner shown at the ") + where(b.position));
    });
  }

  void hide() override {
    if (auto core = core_.lock()) {
      auto& b = core->banners[index_];
      core->say("serving: banner " + std::to_string(b.id) + " hide");
      // Tested before the flag changes, so hiding a banner that was not visible logs nothing.
      if (b.visible()) core->log.info("ads: banner hidden");
      b.hidden = true;
    }
  }

  void show() override {
    if (auto core = core_.lock()) {
      auto& b = core->banners[index_];
      core->say("serving: banner " + std::to_string(b.id) + " show");
      // Cleared before the test below. A banner still loading is not visible yet, and its load
      // callback logs it when it arrives.
      b.hidden = false;
      if (b.visible()) core->log.info(std::string("ads: banner shown at the ") + where(b.position));
    }
  }

 private:
  std::weak_ptr<SimulatedAds::Core> core_;
  std::size_t index_;
};

// Good for one showing: once `shown_` is set, a later load no longer marks it loaded. It has to be
// owned by a shared pointer, as createInterstitial() makes it, or show() could not hand itself to
// Core.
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
    // Weak, so that a pending load does not keep alive an ad the game has dropped; the load is
    // still recorded as finished. No notification is sent for the result, which the game reads
    // through isLoaded().
    std::weak_ptr<SimInterstitial> me = weak_from_this();
    c->say("serving: interstitial load");
    core->schedule(core->options.loadDelay, [c, me, load, ok] {
      c->finishLoad(load, ok);
      c->say(ok ? "serving: interstitial loaded" : "serving: interstitial failed to load");
      if (!ok) c->log.debug("ads: interstitial failed to load");
      if (auto self = me.lock(); self && ok && !self->shown_) self->loaded_ = true;
    });
  }

  bool isLoaded() const override { return loaded_; }

  void show() override {
    auto core = core_.lock();
    if (!core) return;
    core->say(loaded_ ? "serving: interstitial show" : "serving: interstitial show, none loaded");
    if (!loaded_) return;
    // The slot may hold an ad of either SDK. This one stays loaded and can be shown after the
    // other closes.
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
    // Even if the ad is closed before the next update, opening arrives before closed: both are due
    // at the same clock and this one has the lower sequence number.
    core->schedule(0, [me, c = core.get()] {
      c->say("serving: interstitial opening");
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
  core_.say("serving: initialize");
  // The flag is for reporting; loads and shows do not wait for it.
  core_.schedule(0, [c = &core_] {
    c->servingInitialized = true;
    c->say("serving: initialized");
  });
}

// The size is ignored. The id is the index plus one, so the first banner has id 1 at index 0.
std::shared_ptr<BannerView> SimulatedAds::Core::Serving::createBanner(std::string adUnitId, AdSize,
                                                                      AdPosition position) {
  Banner b;
  b.id = static_cast<int>(core_.banners.size()) + 1;
  b.adUnitId = std::move(adUnitId);
  b.position = position;
  core_.say("serving: banner " + std::to_string(b.id) + " created at the " + where(position));
  core_.banners.push_back(std::move(b));
  return std::make_shared<SimBanner>(self, core_.banners.size() - 1);
}

std::shared_ptr<InterstitialAd> SimulatedAds::Core::Serving::createInterstitial(std::string adUnitId) {
  core_.say("serving: interstitial created");
  return std::make_shared<SimInterstitial>(self, std::move(adUnitId));
}

void SimulatedAds::Core::Mediation::initializeSdk() {
  core_.say("mediation: initialize");
  core_.schedule(0, [c = &core_] {
    c->mediationInitialized = true;
    c->say("mediation: initialized");
    c->mediation.onSdkInitialized.notify();
  });
}

void SimulatedAds::Core::Mediation::loadInterstitial(const std::string& adUnitId) {
  bool ok = false;
  std::size_t load = core_.startLoad(AdSdk::Mediation, AdKind::Interstitial, adUnitId, ok);
  core_.say("mediation: interstitial load");
  // The unit is copied, because the caller's string may be gone when the callback fires.
  core_.schedule(core_.options.loadDelay, [c = &core_, load, ok, unit = adUnitId] {
    c->finishLoad(load, ok);
    c->say(ok ? "mediation: interstitial loaded" : "mediation: interstitial failed to load (204 no fill)");
    if (!ok) {
      c->log.debug("ads: mediation interstitial failed to load");
      c->mediation.onInterstitialLoadFailed.notify(unit, AdError{204, "no fill"});
      return;
    }
    // A unit is listed once however often it loads, so two loads of the same unit still allow one
    // show.
    if (std::find(c->mediationReady.begin(), c->mediationReady.end(), unit) == c->mediationReady.end())
      c->mediationReady.push_back(unit);
    c->mediation.onInterstitialLoaded.notify(unit, infoFor(unit));
  });
}

void SimulatedAds::Core::Mediation::showInterstitial(const std::string& adUnitId) {
  auto ready = std::find(core_.mediationReady.begin(), core_.mediationReady.end(), adUnitId);
  core_.say("mediation: interstitial show");
  if (ready == core_.mediationReady.end() || core_.open || core_.options.displayFails) {
    // The reasons are tried in order: not loaded, another ad open, then the display failure set in
    // the options. The message is chosen before the erase below, which invalidates `ready`.
    AdError error{-1, ready == core_.mediationReady.end() ? "no ad loaded"
                      : core_.open                        ? "an ad is already showing"
                                                          : "the ad could not be displayed"};
    // A display failure uses up the loaded ad, so the unit needs a new load. When another ad is in
    // the way, the unit stays ready.
    if (ready != core_.mediationReady.end() && !core_.open) core_.mediationReady.erase(ready);
    core_.schedule(0, [c = &core_, unit = adUnitId, error] {
      c->say("mediation: interstitial failed to display (" + error.message + ")");
      c->mediation.onInterstitialAdFailedToDisplay.notify(unit, error, infoFor(unit));
    });
    return;
  }
  core_.mediationReady.erase(ready);
  core_.open = OpenInterstitial{AdSdk::Mediation, adUnitId};
  core_.log.info("ads: mediation interstitial shown");
  core_.schedule(0, [c = &core_, unit = adUnitId] {
    c->say("mediation: interstitial displayed");
    c->mediation.onInterstitialDisplayed.notify(unit, infoFor(unit));
  });
}

SimulatedAds::SimulatedAds(Log& log, AdSettings settings, SimulatedAdsOptions options)
    : settings_(std::move(settings)), core_(std::make_shared<Core>(log, std::move(options))) {
  // Set here because Core cannot get a shared pointer to itself while it is being constructed. Ads
  // created without it would do nothing.
  core_->serving.self = core_;
}

// Callbacks still queued are dropped with Core, without being fired.
SimulatedAds::~SimulatedAds() = default;

AdServingSdk& SimulatedAds::serving() { return core_->serving; }
MediationSdk& SimulatedAds::mediation() { return core_->mediation; }
// Applies to loads started from now on; those under way keep their outcome and due time. The load
// counts are not reset: after two serving loads, a new pattern "fs" starts at its last letter.
void SimulatedAds::setOptions(SimulatedAdsOptions options) { core_->options = std::move(options); }
// Not owned: the trace has to outlive its use here, or be replaced with null first.
void SimulatedAds::setTrace(const Trace* trace) { core_->trace = trace; }

// Items are applied as they are read, so a later one overrides an earlier one, and those before a
// bad item remain in `out` when this returns false. Empty text changes nothing and succeeds.
bool parseAdsOptions(std::string_view text, SimulatedAdsOptions& out, std::string& error) {
  auto pattern = [](std::string_view p) {
    return !p.empty() && p.find_first_not_of("sf") == std::string_view::npos;
  };
  while (!text.empty()) {
    std::size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    // A trailing comma ends the loop quietly, while an empty item between two commas is an error.
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    std::size_t eq = item.find('=');
    // Without '=' the whole item is the key and the value is empty, which none of the settings
    // below accept.
    std::string_view key = item.substr(0, eq), value = eq == std::string_view::npos ? "" : item.substr(eq + 1);
    float seconds = 0;
    if (key == "serving" && pattern(value))
      out.servingPattern = value;
    else if (key == "mediation" && pattern(value))
      out.mediationPattern = value;
    else if (key == "delay" && parseFloat(value, seconds) && seconds >= 0 && seconds <= 3600)
      out.loadDelay = seconds;
    else if (key == "display" && (value == "fail" || value == "ok"))
      out.displayFails = value == "fail";
    else {
      error = "--ads takes serving=PATTERN, mediation=PATTERN (letters s and f), delay=SECONDS, display=fail|ok; "
              "not \"" + std::string(item) + "\"";
      return false;
    }
  }
  return true;
}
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
  // Moves what is due to the back and keeps the rest in order. The small margin absorbs rounding
  // in the summed clock: something due at 1.0 still fires at 0.9999999995.
  auto split = std::stable_partition(c.pending.begin(), c.pending.end(),
                                     [&](const Core::Pending& p) { return p.due > c.clock + 1e-9; });
  // Taken out of `pending` before firing, as a handler that schedules more would otherwise change
  // the vector being walked.
  std::move(split, c.pending.end(), std::back_inserter(due));
  c.pending.erase(split, c.pending.end());
  // By due time first, so a notification due at 1.5 goes before a load due at 2.0 that was queued
  // earlier, even when one long update covers both.
  std::sort(due.begin(), due.end(),
            [](const auto& a, const auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& p : due) p.fire();
}

void SimulatedAds::closeInterstitial() {
  Core& c = *core_;
  if (!c.open) return;
  OpenInterstitial was = *c.open;
  // The slot is free at once, though the game hears of the closing in the next update, so another
  // ad can be shown in between.
  c.open.reset();
  c.log.info("ads: interstitial closed");
  if (was.sdk == AdSdk::Serving) {
    // Ownership passes from Core to the callback, which keeps the ad alive until it has been
    // notified even if the game has let go of it.
    std::shared_ptr<SimInterstitial> ad = std::move(c.openServing);
    c.schedule(0, [ad, cp = &c] {
      cp->say("serving: interstitial closed");
      if (ad) ad->onAdClosed.notify();
    });
  } else {
    c.schedule(0, [cp = &c, unit = was.adUnitId] {
      cp->say("mediation: interstitial hidden");
      cp->mediation.onInterstitialHidden.notify(unit, infoFor(unit));
    });
  }
}

// Writes no trace or log line. An unknown id does nothing, and a later show() from the game brings
// the banner back.
void SimulatedAds::dismissBanner(int id) {
  for (auto& b : core_->banners)
    if (b.id == id) b.hidden = true;
}

void SimulatedAds::clickInterstitial() {
  Core& c = *core_;
  // Clicks on a serving interstitial are ignored. A click leaves the ad open, and when a close
  // follows before the next update, the click is still delivered first.
  if (!c.open || c.open->sdk != AdSdk::Mediation) return;
  c.schedule(0, [cp = &c, unit = c.open->adUnitId] {
    cp->say("mediation: interstitial clicked");
    cp->mediation.onInterstitialClicked.notify(unit, infoFor(unit));
  });
}

}  // namespace bus::engine
