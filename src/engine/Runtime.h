#pragma once
// The runtime: manages the scene (loads scene files by name, runs frames in a fixed order) and
// holds the service set its components reach. The backend-specific services come from the program
// that builds it. Headless runs use a fixed frame time and are deterministic.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Backends.h"
#include "engine/PhysicsBackend.h"
#include "engine/Trace.h"
#include "engine/ads/SimulatedAds.h"
#include "engine/input/InputStream.h"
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

class SceneLoader;

struct RuntimeOptions {
  /// Where scenes/NAME.json are found.
  std::filesystem::path sceneFolder = "scenes";
  /// Seconds per frame, before the time scale, unless the input stream brings the frame's own.
  float frameSeconds = 1.0f / 60.0f;
  /// The window bounds its real clock's frames by this, so that a stall does not launch the bus.
  float maxFrameSeconds = 0.1f;
  /// The local clock at the first frame; it then advances with unscaled time, so runs repeat exactly.
  LocalDateTime startClock{2026, 6, 1, 8, 0, 0};
  /// At most this many physics steps in one frame, so that a slow frame cannot snowball.
  int maxPhysicsStepsPerFrame = 8;
};

/// The services one runtime's components reach: its own store, time, input, log and render
/// settings, and the backend's App, Renderer and Physics.
class RuntimeServices : public Services {
 public:

  KeyValueStore& store() override { return *store_; }
  SceneManager& scenes() override { return scenes_; }
  Time& time() override { return time_; }
  const Input& input() override { return input_; }
  Physics& physics() override { return *physics_; }
  App& app() override { return *app_; }
  Log& log() override { return log_; }
  RenderSettings& rendering() override { return rendering_; }
  Renderer& renderer() override { return *renderer_; }
  SimulatedAds& ads() override { return *ads_; }
  AudioBackend& audio() { return *audio_; }
  /// The frame record; off until opened.
  Trace& trace() { return trace_; }
  const Trace& trace() const { return trace_; }

 protected:
  RuntimeServices(std::unique_ptr<KeyValueStore> store, SceneManager& scenes, Backends& backends);

  Trace trace_;
  std::unique_ptr<KeyValueStore> store_;
  SceneManager& scenes_;
  Time time_;
  Input input_;
  Log log_;
  RenderSettings rendering_;
  std::unique_ptr<App> app_;
  std::unique_ptr<PhysicsBackend> physics_;
  std::unique_ptr<FrameRenderer> renderer_;
  std::unique_ptr<SimulatedAds> ads_;
  std::unique_ptr<AudioBackend> audio_;
};

/// A runtime is the services its scene's components reach, and the scene manager they load scenes
/// through.
class Runtime final : public SceneManager, public RuntimeServices {
 public:
  Runtime(const Registry& registry, std::unique_ptr<KeyValueStore> store, RuntimeOptions options = {},
          Backends backends = {});
  ~Runtime() override;
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// What the scene's components reach.
  Services& services() { return *this; }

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
  const RuntimeOptions& options() const { return options_; }
  /// The input port; tests may set it directly between frames.
  Input& inputState() { return input_; }
  /// Where every source of input writes the coming frame's events and time; the frame delivers
  /// them after its onBegin calls.
  InputStream& inputStream() { return stream_; }
  /// Called at the start of every frame, before its input is taken: a source (a script, a
  /// replay) writes the frame's input to the stream here.
  void setInputFeed(std::function<void(Runtime&)> feed) { inputFeed_ = std::move(feed); }
  /// Called with each frame's number and its input as the frame takes it, seconds resolved: what a
  /// recording saves.
  void setInputRecorder(std::function<void(int, const FrameInput&)> recorder) {
    recorder_ = std::move(recorder);
  }
  /// Called after the overlay pass; the window draws here.
  void setOverlay(Overlay* overlay) { overlay_ = overlay; }
  void setPhysics(std::unique_ptr<PhysicsBackend> physics);
  void setFrameSeconds(float seconds) { options_.frameSeconds = seconds; }
  /// Physics steps the last frame ran: none on some frames when frames are shorter than a step.
  int physicsStepsLastFrame() const { return physicsStepsLastFrame_; }
  /// Wall-clock seconds the last frame spent in physics steps, for the frame-time split.
  double physicsSecondsLastFrame() const { return physicsSecondsLastFrame_; }
  /// How far the time waiting for the next physics step has got, in [0, 1] of a step; a renderer
  /// draws between the last two steps by it.
  float physicsStepFraction() const;
  /// The length of the frame about to run: the time its input brings (the window's clock, a
  /// recording's frame), at most kLongestFrame, or the fixed clock's.
  float nextFrameSeconds() const;
  std::filesystem::path scenePath(std::string_view name) const;

 private:
  /// Builds a checked, expanded scene document in place of the current scene.
  bool switchTo(const Json& expanded, std::string name);
  /// The scene file NAME checked and expanded, or null with the errors logged.
  std::shared_ptr<const Json> readScene(std::string_view name);

  const Registry& registry_;
  RuntimeOptions options_;
  Overlay* overlay_ = nullptr;
  std::function<void(Runtime&)> inputFeed_;
  std::function<void(int, const FrameInput&)> recorder_;
  InputStream stream_;
  Scene scene_;
  /// Held apart so that this header, which most of the program includes, stays free of JSON.
  std::unique_ptr<SceneLoader> loader_;
  /// Scene files checked before, by name: one read again holding the same text, with its prefab
  /// files unchanged, is built from its checked copy, with no second parse, expansion and check.
  struct Checked {
    std::string text;
    std::shared_ptr<const Json> expanded;
  };
  std::map<std::string, Checked, std::less<>> checked_;
  std::string activeScene_;
  double physicsAccumulator_ = 0;
  int physicsStepsLastFrame_ = 0;
  double physicsSecondsLastFrame_ = 0;

  struct PendingLoad {
    std::string name;
    std::shared_ptr<const Json> doc;
    std::shared_ptr<SceneLoadOperation> operation;
    int readyFrame = 0;
  };
  std::optional<PendingLoad> pendingLoad_;
  StateTracer stateTracer_;
  /// Overlay buttons the frame's input pressed, by label.
  std::vector<std::string> overlayPresses_;
};

}  // namespace bus::engine
