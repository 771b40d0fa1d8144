#pragma once
// A headless runtime with the game's classes and an in-memory store, for component tests.

#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/store/MemoryStore.h"
#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace bus::test {

/// The game's registry, built once.
const Registry& gameRegistry();

class TestScene {
 public:
  /// `registry` defaults to the game's; tests with classes of their own pass theirs. `backends`
  /// default to headless ones; tests may pass fakes, or a window's.
  explicit TestScene(const Registry* registry = nullptr, engine::RuntimeOptions options = {},
                     engine::Backends backends = {});

  engine::Runtime& runtime() { return *runtime_; }
  Scene& scene() { return runtime_->scene(); }
  engine::MemoryStore& store() { return *store_; }
  /// The input port, set directly between frames.
  Input& input() { return runtime_->inputState(); }
  /// The input stream: events pushed here reach the scene in the next frame, after its onBegin.
  engine::InputStream& events() { return runtime_->inputStream(); }
  /// The App service, when it is a headless one (or a window's, which is one too); else null.
  engine::HeadlessApp* app() { return app_; }
  Log& log() { return runtime_->log(); }
  Time& time() { return runtime_->time(); }

  GameObject& object(std::string name, GameObject* parent = nullptr) {
    return scene().createObject(std::move(name), parent ? &parent->transform() : nullptr);
  }
  /// Loads a scene document given inline; fails the test when it is refused.
  void load(const Json& doc, std::string name = "Test");
  void step(int frames = 1) { runtime_->run(frames); }
  /// Holds `k` down for one frame, then lets it go.
  void tap(Key k);
  /// Whether the object at `path` is on screen (active in the hierarchy).
  bool shown(const std::string& path);
  /// A finger goes down on (or comes up from) the pointer events of the object at `path`, as on a
  /// held pedal; fails the test when there is none.
  void hold(const std::string& path, bool down);

 private:
  engine::MemoryStore* store_;
  engine::HeadlessApp* app_ = nullptr;
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace bus::test
