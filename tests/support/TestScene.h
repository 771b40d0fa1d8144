#pragma once
// A headless runtime with the game's classes and an in-memory store, for component tests.

#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "engine/store/MemoryStore.h"
#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace bus::test {

/// The game's registry, built once.
const Registry& gameRegistry();

class TestScene {
 public:
  /// `registry` defaults to the game's; tests with classes of their own pass theirs.
  explicit TestScene(const Registry* registry = nullptr, engine::RuntimeOptions options = {});

  engine::Runtime& runtime() { return *runtime_; }
  Scene& scene() { return runtime_->scene(); }
  engine::MemoryStore& store() { return *store_; }
  Input& input() { return runtime_->inputState(); }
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

 private:
  engine::MemoryStore* store_;
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace bus::test
