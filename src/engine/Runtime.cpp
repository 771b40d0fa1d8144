/*
 * Runs a scene frame by frame and replaces it with another on request. step() takes the frame's
 * input, advances the clocks, runs physics, calls the components, renders, then carries out a
 * waiting load and commits the store. loadScene and loadSceneAsync read and check the file at once
 * but leave the switch in pendingLoad_ for the end of a frame, while loadSceneNow and
 * loadSceneDocument switch before they return. Both routes pass the loader's check before switchTo
 * clears anything, so a document that fails it leaves the current scene standing.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <chrono>

#include "engine/Prefabs.h"
#include "engine/SceneLoader.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/headless/HeadlessRenderer.h"
#include "engine/store/MemoryStore.h"

namespace bus::engine {

namespace {

class NullOverlay : public Overlay {
 public:
  void label(Rect, std::string_view) override {}
  bool button(Rect, std::string_view) override { return false; }
};
NullOverlay nullOverlay;

/// The overlay as the frame record sees it: what each call drew, and buttons an input script
/// pressed by their label.
class TracedOverlay : public Overlay {
 public:
  TracedOverlay(Overlay& inner, const Trace& trace, std::vector<std::string>& presses)
      : inner_(inner), trace_(trace), presses_(presses) {}
  void label(Rect r, std::string_view text) override {
    inner_.label(r, text);
    trace_.write(TraceChannel::Overlay, "label " + rect(r) + " \"" + std::string(text) + "\"");
  }
  bool button(Rect r, std::string_view text) override {
    bool clicked = inner_.button(r, text);
    // One press is used up by the first button drawn with its label. If two buttons say "OK" and
    // the script pressed "OK" once, the earlier one is clicked and the later one is not.
    auto pressed = std::find(presses_.begin(), presses_.end(), text);
    if (pressed != presses_.end()) {
      presses_.erase(pressed);
      clicked = true;
    }
    trace_.write(TraceChannel::Overlay,
                 "button " + rect(r) + " \"" + std::string(text) + "\"" + (clicked ? " clicked" : ""));
    return clicked;
  }

 private:
  static std::string rect(Rect r) {
    return "[" + formatNumber(r.x) + ", " + formatNumber(r.y) + ", " + formatNumber(r.width) + ", " +
           formatNumber(r.height) + "]";
  }
  Overlay& inner_;
  const Trace& trace_;
  std::vector<std::string>& presses_;
};

// Days since 1970-01-01 for a civil date, and back (proleptic Gregorian).
long long daysFromCivil(int y, int m, int d) {
  // The year is counted from March, so a leap day falls at its end. For 2026-06-01: era 5, yoe 26,
  // doy (153 * 3 + 2) / 5 = 92, doe 9490 + 6 + 92 = 9588, and 5 * 146097 + 9588 - 719468 = 20605
  // days.
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

LocalDateTime civilFromSeconds(long long s) {
  // Rounds down for times before 1970 too, which keeps rem in 0 to 86399: s = -1 gives day -1 and
  // rem 86399, that is 23:59:59.
  long long days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
  long long rem = s - days * 86400;
  long long z = days + 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp counts months from March as 0. Day 92 of such a year gives mp 3, so month 6, and d = 92 -
  // 92 + 1 = 1, the first of June again.
  long long mp = (5 * doy + 2) / 153;
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return {y, m, d, static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60)};
}

}  // namespace

// `scenes` is the Runtime still under construction, so it is only stored here and not called. log_
// is declared before ads_ in the class, which lets the simulated ads take it already built.
RuntimeServices::RuntimeServices(std::unique_ptr<KeyValueStore> store, SceneManager& scenes,
                                 Backends& backends)
    : store_(store ? std::move(store) : std::make_unique<MemoryStore>()),
      scenes_(scenes),
      app_(backends.app ? std::move(backends.app) : std::make_unique<HeadlessApp>()),
      physics_(backends.physics ? std::move(backends.physics) : std::make_unique<NullPhysics>()),
      ads_(backends.ads ? std::move(backends.ads)
                        : std::make_unique<SimulatedAds>(log_, adSettingsFromBuild())),
      audio_(backends.audio ? std::move(backends.audio) : std::make_unique<SilentAudio>()) {}

Runtime::Runtime(const Registry& registry, std::unique_ptr<KeyValueStore> store, RuntimeOptions options,
                 Backends backends)
    : RuntimeServices(std::move(store), *this, backends),
      registry_(registry),
      options_(std::move(options)),
      scene_(*this, registry),
      loader_(std::make_unique<SceneLoader>(registry, options_.sceneFolder / "prefabs",
                                            options_.sceneFolder / "sounds")) {
  // The renderer draws this runtime's scene, so it is made once the scene is there.
  if (backends.renderer) renderer_ = backends.renderer(scene_, rendering_);
  // Covers both a missing factory and a factory that returned null, so renderer() can always
  // dereference its pointer.
  if (!renderer_)
    renderer_ = std::make_unique<HeadlessRenderer>(scene_, rendering_);
  renderer_->setTrace(&trace_);
  ads_->setTrace(&trace_);
  time().now = options_.startClock;
}

Runtime::~Runtime() { store().commit(); }

void Runtime::setPhysics(std::unique_ptr<PhysicsBackend> physics) {
  physics_ = physics ? std::move(physics) : std::make_unique<NullPhysics>();
}

std::filesystem::path Runtime::scenePath(std::string_view name) const {
  return options_.sceneFolder / (std::string(name) + ".json");
}

std::shared_ptr<const Json> Runtime::readScene(std::string_view name) {
  // Scene names come from scene data and buttons: plain file names in the scene folder only.
  if (!isPlainFileName(name)) {
    log().error("scene name \"" + std::string(name) + "\" is not a plain scene name; not loaded");
    return nullptr;
  }
  const std::filesystem::path file = scenePath(name);
  std::string text, error;
  if (!SceneLoader::readText(file, text, error)) {
    log().error(error);
    return nullptr;
  }
  // The file is read every time and its text compared, so an edited scene is noticed. The text
  // alone is not enough, because the expanded copy also holds what came from prefab files.
  if (auto it = checked_.find(name);
      it != checked_.end() && it->second.text == text && loader_->prefabsUnchanged())
    return it->second.expanded;
  Json doc;
  if (!SceneLoader::parse(text, file, doc, error)) {
    log().error(error);
    return nullptr;
  }
  auto expanded = std::make_shared<Json>();
  SceneLoadResult checked = loader_->check(doc, file.string(), *this, expanded.get());
  for (const auto& e : checked.errors) log().error(e);
  if (!checked.ok) return nullptr;
  // Only a document that passed is remembered; a failing one is checked again, and its errors
  // logged again, on the next request.
  checked_.insert_or_assign(std::string(name), Checked{std::move(text), expanded});
  return expanded;
}

bool Runtime::loadSceneNow(std::string_view name) {
  auto doc = readScene(name);
  return doc && switchTo(*doc, std::string(name));
}

bool Runtime::loadSceneDocument(const Json& doc, std::string name) {
  Json expanded;
  SceneLoadResult checked = loader_->check(doc, name, *this, &expanded);
  for (const auto& e : checked.errors) log().error(e);
  return checked.ok && switchTo(expanded, std::move(name));
}

bool Runtime::switchTo(const Json& expanded, std::string name) {
  // Traced first, while scene_ and activeScene_ still describe the scene that is leaving.
  trace().sceneLoad(scene_, activeScene_, name);
  scene_.clearForLoad();
  physics_->sceneCleared();
  // `name` is moved from here on, so the lines below use activeScene_.
  activeScene_ = std::move(name);
  SceneLoadResult built = loader_->buildExpanded(expanded, scenePath(activeScene_).string(), scene_);
  for (const auto& w : built.warnings) log().warning(w);
  for (const auto& e : built.errors) log().error(e);
  log().info("scene \"" + activeScene_ + "\" loaded");
  store().commit();
  return built.ok;
}

void Runtime::loadScene(std::string_view name) {
  auto doc = readScene(name);
  if (!doc) return;
  // Ready in the current frame: asked for during a step, the switch comes at the end of that same
  // step. A later request takes the place of one still waiting.
  pendingLoad_ = PendingLoad{std::string(name), std::move(doc), nullptr, time().frameCount};
}

std::shared_ptr<SceneLoadOperation> Runtime::loadSceneAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoadOperation>();
  auto doc = readScene(name);
  if (!doc) return op;
  op->progress = 0.9f;
  // Ready one frame later than loadScene: asked for in frame 10, it switches at the end of frame
  // 11, so the caller can see the progress at 0.9 first.
  pendingLoad_ = PendingLoad{std::string(name), std::move(doc), op, time().frameCount + 1};
  return op;
}

float Runtime::physicsStepFraction() const {
  if (time_.fixedDeltaTime <= 0) return 0;
  return Clamp01(static_cast<float>(physicsAccumulator_ / time_.fixedDeltaTime));
}

float Runtime::nextFrameSeconds() const {
  if (std::optional<float> given = stream_.pending().seconds) return std::clamp(*given, 0.0f, kLongestFrame);
  return options_.frameSeconds;
}

void Runtime::step() {
  inputState().beginFrame();
  if (inputFeed_) inputFeed_(*this);
  // Asked after the feed, which may have just written the frame's time, and before take() hands
  // the pending input over.
  const float seconds = nextFrameSeconds();
  FrameInput input = stream_.take();
  input.seconds = seconds;

  Time& t = time();
  t.frameCount += 1;
  if (recorder_) recorder_(t.frameCount, input);
  t.timeScale = std::max(0.0f, t.timeScale);
  t.unscaledDeltaTime = seconds;
  t.deltaTime = seconds * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += t.unscaledDeltaTime;
  const LocalDateTime& c = options_.startClock;
  // The clock is worked out from the start and the total unscaled time, not added up per frame, so
  // rounding to whole seconds does not build up.
  long long start = daysFromCivil(c.year, c.month, c.day) * 86400 + c.hour * 3600 + c.minute * 60 + c.second;
  t.now = civilFromSeconds(start + static_cast<long long>(t.unscaledTime));
  log().setFrame(t.frameCount);
  trace().setFrame(t.frameCount);

  physicsAccumulator_ += time().deltaTime;
  physicsStepsLastFrame_ = 0;
  const auto physicsStart = std::chrono::steady_clock::now();
  // With a step of 0.02 s and frames of 1/60 s, the first frame runs no step, the second has
  // 0.0333 s waiting and runs one, leaving 0.0133 s. The small tolerance keeps float rounding from
  // putting a due step off by a frame.
  while (physicsStepsLastFrame_ < options_.maxPhysicsStepsPerFrame &&
         physicsAccumulator_ >= time().fixedDeltaTime - 1e-7) {
    physics_->step(scene_, time().fixedDeltaTime);
    physicsAccumulator_ -= time().fixedDeltaTime;
    ++physicsStepsLastFrame_;
  }
  // Drops the backlog the step limit left, keeping one step at most. With 0.3 s waiting and 8
  // steps of 0.02 s, 0.14 s remain and are cut to 0.02 s.
  physicsAccumulator_ = std::min<double>(physicsAccumulator_, time().fixedDeltaTime);
  physicsSecondsLastFrame_ =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - physicsStart).count();

  ads_->update(t.unscaledDeltaTime);
  scene_.dispatchBegin();
  // After onBegin, so that what a frame's input does meets components that have read their state.
  stream_.deliver(input, inputState(), scene_, log());
  // A press that met no button last frame is forgotten, not carried over.
  overlayPresses_.clear();
  for (const InputEvent& e : input.events)
    if (e.kind == InputEvent::Kind::OverlayButton)
      overlayPresses_.push_back(e.name);
    else if (e.kind == InputEvent::Kind::CloseAd)
      ads_->closeInterstitial();
  inputState().updateKeyboardAxes(seconds);
  scene_.dispatchFrame();
  scene_.resumeRoutines();
  scene_.dispatchLateFrame();
  renderer_->renderFrame();
  audio_->update(scene_);
  Overlay& overlay = overlay_ ? *overlay_ : nullOverlay;
  // Scripted presses need the wrapper even with the trace off, since it is what turns a press into
  // a click.
  if (trace().on(TraceChannel::Overlay) || !overlayPresses_.empty()) {
    TracedOverlay traced(overlay, trace(), overlayPresses_);
    scene_.dispatchOverlay(traced);
  } else {
    scene_.dispatchOverlay(overlay);
  }
  scene_.resumeEndOfFrame();
  scene_.flushDestroyed();
  stateTracer_.frame(trace(), scene_, rendering(), time(), app());

  if (pendingLoad_ && pendingLoad_->readyFrame <= time().frameCount) {
    // Moved out and reset before the switch, so a load requested while the new scene is being
    // built stays pending for a later frame.
    PendingLoad load = std::move(*pendingLoad_);
    pendingLoad_.reset();
    switchTo(*load.doc, load.name);
    if (load.operation) {
      load.operation->progress = 1.0f;
      load.operation->isDone = true;
    }
  }
  store().commit();
}

}  // namespace bus::engine
