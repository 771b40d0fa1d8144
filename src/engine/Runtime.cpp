#include "engine/Runtime.h"

#include <algorithm>

#include "engine/store/MemoryStore.h"

namespace bus::engine {

namespace {

class NullOverlay : public Overlay {
 public:
  void label(Rect, std::string_view) override {}
  bool button(Rect, std::string_view) override { return false; }
};
NullOverlay nullOverlay;

/// Scene names come from scene data and buttons: keep them to plain file names in the scene folder.
bool validSceneName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ' ' || c == '.';
  }) && name.find("..") == std::string_view::npos;
}

// Days since 1970-01-01 for a civil date, and back (proleptic Gregorian).
long long daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

LocalDateTime civilFromSeconds(long long s) {
  long long days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
  long long rem = s - days * 86400;
  long long z = days + 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return {y, m, d, static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60)};
}

}  // namespace

Runtime::Runtime(const Registry& registry, std::unique_ptr<KeyValueStore> store, RuntimeOptions options)
    : registry_(registry),
      options_(std::move(options)),
      store_(store ? std::move(store) : std::make_unique<MemoryStore>()),
      ads_(std::make_unique<SimulatedAds>(log_, adSettingsFromBuild())),
      app_(std::make_unique<HeadlessApp>()),
      physics_(std::make_unique<NullPhysics>()),
      scene_(*this, registry),
      loader_(registry) {
  time_.now = options_.startClock;
}

Runtime::~Runtime() { store_->commit(); }

void Runtime::setPhysics(std::unique_ptr<PhysicsBackend> physics) {
  physics_ = physics ? std::move(physics) : std::make_unique<NullPhysics>();
}

std::filesystem::path Runtime::scenePath(std::string_view name) const {
  return options_.sceneFolder / (std::string(name) + ".json");
}

bool Runtime::readScene(std::string_view name, Json& doc) {
  if (!validSceneName(name)) {
    log_.error("scene name \"" + std::string(name) + "\" is not a plain scene name; not loaded");
    return false;
  }
  std::string error;
  if (!SceneLoader::readFile(scenePath(name), doc, error)) {
    log_.error(error);
    return false;
  }
  SceneLoadResult checked = loader_.check(doc, scenePath(name).string(), *this);
  for (const auto& e : checked.errors) log_.error(e);
  return checked.ok;
}

bool Runtime::loadSceneNow(std::string_view name) {
  Json doc;
  if (!readScene(name, doc)) return false;
  return switchTo(doc, std::string(name));
}

bool Runtime::loadSceneDocument(const Json& doc, std::string name) {
  SceneLoadResult checked = loader_.check(doc, name, *this);
  for (const auto& e : checked.errors) log_.error(e);
  return checked.ok && switchTo(doc, std::move(name));
}

bool Runtime::switchTo(const Json& doc, std::string name) {
  scene_.clearForLoad();
  physics_->sceneCleared();
  activeScene_ = std::move(name);
  SceneLoadResult built = loader_.build(doc, scenePath(activeScene_).string(), scene_);
  for (const auto& w : built.warnings) log_.warning(w);
  for (const auto& e : built.errors) log_.error(e);
  log_.info("scene \"" + activeScene_ + "\" loaded");
  store_->commit();
  return built.ok;
}

void Runtime::loadScene(std::string_view name) {
  Json doc;
  if (!readScene(name, doc)) return;
  pendingLoad_ = PendingLoad{std::string(name), std::move(doc), nullptr, time_.frameCount};
}

std::shared_ptr<SceneLoadOperation> Runtime::loadSceneAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoadOperation>();
  Json doc;
  if (!readScene(name, doc)) return op;
  op->progress = 0.9f;
  pendingLoad_ = PendingLoad{std::string(name), std::move(doc), op, time_.frameCount + 1};
  return op;
}

float Runtime::physicsStepFraction() const {
  if (time_.fixedDeltaTime <= 0) return 0;
  return Clamp01(static_cast<float>(physicsAccumulator_ / time_.fixedDeltaTime));
}

void Runtime::step() {
  input_.beginFrame();
  if (inputFeed_) inputFeed_(*this);

  time_.frameCount += 1;
  time_.timeScale = std::max(0.0f, time_.timeScale);
  time_.unscaledDeltaTime = options_.frameSeconds;
  time_.deltaTime = options_.frameSeconds * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += time_.unscaledDeltaTime;
  const LocalDateTime& c = options_.startClock;
  long long start = daysFromCivil(c.year, c.month, c.day) * 86400 + c.hour * 3600 + c.minute * 60 + c.second;
  time_.now = civilFromSeconds(start + static_cast<long long>(time_.unscaledTime));
  log_.setFrame(time_.frameCount);

  physicsAccumulator_ += time_.deltaTime;
  physicsStepsLastFrame_ = 0;
  while (physicsStepsLastFrame_ < options_.maxPhysicsStepsPerFrame &&
         physicsAccumulator_ >= time_.fixedDeltaTime - 1e-7) {
    physics_->step(scene_, time_.fixedDeltaTime);
    physicsAccumulator_ -= time_.fixedDeltaTime;
    ++physicsStepsLastFrame_;
  }
  physicsAccumulator_ = std::min<double>(physicsAccumulator_, time_.fixedDeltaTime);

  ads_->update(time_.unscaledDeltaTime);
  scene_.dispatchBegin();
  scene_.dispatchFrame();
  scene_.resumeRoutines();
  scene_.dispatchLateFrame();
  renderer_.renderFrame();
  scene_.dispatchOverlay(overlay_ ? *overlay_ : nullOverlay);
  scene_.resumeEndOfFrame();
  scene_.flushDestroyed();

  if (pendingLoad_ && pendingLoad_->readyFrame <= time_.frameCount) {
    PendingLoad load = std::move(*pendingLoad_);
    pendingLoad_.reset();
    switchTo(load.doc, load.name);
    if (load.operation) {
      load.operation->progress = 1.0f;
      load.operation->isDone = true;
    }
  }
  store_->commit();
}

}  // namespace bus::engine
