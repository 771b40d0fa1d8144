#pragma once
// The runtime: owns the scene and the services, loads scene files by name and runs frames in a
// fixed order. Headless runs use a fixed frame time and are deterministic.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/PhysicsBackend.h"
#include "engine/SceneLoader.h"
#include "engine/ads/SimulatedAds.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/headless/HeadlessRenderer.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Overlay.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/render/RenderSettings.h"

namespace bus::engine {

struct RuntimeOptions {
  /// Where scenes/NAME.json are found.
  std::filesystem::path sceneFolder = "scenes";
  /// Seconds per frame, before the time scale.
  float frameSeconds = 1.0f / 60.0f;
  /// The local clock at the first frame; it then advances with unscaled time, so runs repeat exactly.
  LocalDateTime startClock{2026, 6, 1, 8, 0, 0};
  /// At most this many physics steps in one frame, so that a slow frame cannot snowball.
  int maxPhysicsStepsPerFrame = 8;
};

class Runtime final : public Services, public SceneManager {
 public:
  Runtime(const Registry& registry, std::unique_ptr<KeyValueStore> store, RuntimeOptions options = {});
  ~Runtime() override;
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Services
  KeyValueStore& store() override { return *store_; }
  SceneManager& scenes() override { return *this; }
  Time& time() override { return time_; }
  const Input& input() override { return input_; }
  Physics& physics() override { return *physics_; }
  App& app() override { return *app_; }
  Log& log() override { return log_; }
  RenderSettings& rendering() override { return rendering_; }
  Renderer& renderer() override { return renderer_; }
  Ads& ads() override { return *ads_; }

  // SceneManager
  void loadScene(std::string_view name) override;
  std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view name) override;
  std::string activeSceneName() const override { return activeScene_; }
  void keepAcrossLoads(GameObject& object) override { scene_.keepAcrossLoads(object); }

  /// Replaces the current scene with scenes/NAME.json now; on failure the current scene stays and
  /// the errors are logged.
  bool loadSceneNow(std::string_view name);
  /// The same with a scene document given directly, named `name`.
  bool loadSceneDocument(const Json& doc, std::string name);

  /// Runs one frame.
  void step();
  void run(int frames) {
    for (int i = 0; i < frames; ++i) step();
  }

  Scene& scene() { return scene_; }
  const Registry& registry() const { return registry_; }
  /// The input port, for whatever feeds it (window, script, tests) between frames.
  Input& inputState() { return input_; }
  /// Called at the start of every frame, after last frame's presses are cleared, to set this frame's input.
  void setInputFeed(std::function<void(Runtime&)> feed) { inputFeed_ = std::move(feed); }
  /// Called after the overlay pass; the window draws here.
  void setOverlay(Overlay* overlay) { overlay_ = overlay; }
  void setPhysics(std::unique_ptr<PhysicsBackend> physics);
  HeadlessApp& headlessApp() { return *app_; }
  void setFrameSeconds(float seconds) { options_.frameSeconds = seconds; }
  /// Physics steps the last frame ran: none on some frames when frames are shorter than a step.
  int physicsStepsLastFrame() const { return physicsStepsLastFrame_; }
  /// How far the time waiting for the next physics step has got, in [0, 1] of a step; a renderer
  /// draws between the last two steps by it.
  float physicsStepFraction() const;
  std::filesystem::path scenePath(std::string_view name) const;

 private:
  bool switchTo(const Json& doc, std::string name);
  bool readScene(std::string_view name, Json& doc);

  const Registry& registry_;
  RuntimeOptions options_;
  std::unique_ptr<KeyValueStore> store_;
  Time time_;
  Input input_;
  Log log_;
  std::unique_ptr<SimulatedAds> ads_;
  RenderSettings rendering_;
  std::unique_ptr<HeadlessApp> app_;
  std::unique_ptr<PhysicsBackend> physics_;
  Overlay* overlay_ = nullptr;
  std::function<void(Runtime&)> inputFeed_;
  Scene scene_;
  HeadlessRenderer renderer_{scene_, rendering_};
  SceneLoader loader_;
  std::string activeScene_;
  double physicsAccumulator_ = 0;
  int physicsStepsLastFrame_ = 0;

  struct PendingLoad {
    std::string name;
    Json doc;
    std::shared_ptr<SceneLoadOperation> operation;
    int readyFrame = 0;
  };
  std::optional<PendingLoad> pendingLoad_;
};

}  // namespace bus::engine
