#pragma once
// The services a component reaches through its scene: never globals, so that several runtimes can
// run side by side in one process.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

namespace bus {

class KeyValueStore;
class Input;
class Log;
struct Time;
struct RenderSettings;
class GameObject;
class Ads;

/// An asynchronous scene load.
struct SceneLoadOperation {
  bool isDone = false;
  float progress = 0;
};

class SceneManager {
 public:
  virtual ~SceneManager() = default;
  /// Switches to the scene `name` at the end of the current frame.
  virtual void loadScene(std::string_view name) = 0;
  /// Loads `name` in the background; the switch happens on a later frame.
  virtual std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view name) = 0;
  virtual std::string activeSceneName() const = 0;
  /// Keeps a root object (and its children) alive through scene loads.
  virtual void keepAcrossLoads(GameObject& object) = 0;
};

/// What a local file request brings back.
struct TextureRequest {
  bool isDone = false;
  std::string error;
  int width = 0, height = 0;
  /// RGBA8 pixels, row by row.
  std::vector<unsigned char> pixels;
};

class App {
 public:
  virtual ~App() = default;
  virtual void quit() = 0;
  virtual void openUrl(std::string_view url) = 0;
  virtual bool internetReachable() const = 0;
  virtual void setResolution(int width, int height, bool fullScreen) = 0;
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  /// Screen pixels per millimetre of the real screen; 0 when the platform does not know.
  virtual float pixelsPerMillimetre() const { return 0; }
  /// The files in a device folder ("/mnt/sdcard/..."), by full device path; empty if there is none.
  virtual std::vector<std::string> listFiles(std::string_view folder) = 0;
  virtual bool folderExists(std::string_view folder) = 0;
  virtual void createFolder(std::string_view folder) = 0;
  /// Reads a picture file ("file://..." with a device path) into a texture, asynchronously.
  virtual std::shared_ptr<TextureRequest> requestTexture(std::string_view url) = 0;
};

class Physics {
 public:
  virtual ~Physics() = default;
  /// Whether the segment from `from` to `to` hits any collider.
  virtual bool lineTest(Vec3 from, Vec3 to) = 0;
  /// Whether something solid stands between two points: zones, and colliders that hold either point
  /// (a camera inside the bus body), do not count.
  virtual bool lineBlocked(Vec3 from, Vec3 to) { return lineTest(from, to); }
  /// How far along the segment (0 … 1) the first solid collider lies, zones and the colliders that
  /// hold `from` aside; none when the way is clear. A collider that holds `to` counts.
  virtual std::optional<float> firstSolid(Vec3 from, Vec3 to) {
    (void)from;
    (void)to;
    return std::nullopt;
  }
  /// A number that changes whenever a solid may have come, gone or moved, so that a query asked
  /// again with a number unchanged has the same answer; none when the engine cannot tell.
  virtual std::optional<std::uint64_t> solidsVersion() const { return std::nullopt; }
};

class Camera;

/// Draws the scene through a camera; the window backend for real, headless only its callbacks.
class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Renders `camera` now: objects it sees get onBeforeObjectRender with it as the current camera.
  virtual void render(Camera& camera) = 0;
};

/// The services of one runtime. Store, scenes, time, input, log and render settings are the
/// runtime's own; App, Renderer and Physics are supplied by the backend that builds the runtime
/// (headless, window, or a test's fakes), and so will Audio and Ads be.
class Services {
 public:
  virtual ~Services() = default;
  virtual KeyValueStore& store() = 0;
  virtual SceneManager& scenes() = 0;
  virtual Time& time() = 0;
  virtual const Input& input() = 0;
  virtual Physics& physics() = 0;
  virtual App& app() = 0;
  virtual Log& log() = 0;
  virtual RenderSettings& rendering() = 0;
  virtual Renderer& renderer() = 0;
  virtual Ads& ads() = 0;

  /// What the game would make class-wide (a mirror's re-entrancy flag, an ad manager's single
  /// instance) is held here instead: one default-constructed T per runtime, made on first use, so
  /// that runtimes side by side share nothing. Lives as long as the runtime.
  template <class T>
  T& shared() {
    std::shared_ptr<void>& slot = shared_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> shared_;
};

}  // namespace bus
