#include "support/TestScene.h"

#include <gtest/gtest.h>

#include "GameRegistry.h"

namespace bus::test {

const Registry& gameRegistry() {
  static const Registry registry = [] {
    Registry r;
    registerGame(r);
    return r;
  }();
  return registry;
}

TestScene::TestScene(const Registry* registry, engine::RuntimeOptions options) {
  auto store = std::make_unique<engine::MemoryStore>();
  store_ = store.get();
  // The shipped scenes, unless the test brings a folder of its own.
  if (options.sceneFolder == engine::RuntimeOptions{}.sceneFolder)
    options.sceneFolder = std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
  runtime_ =
      std::make_unique<engine::Runtime>(registry ? *registry : gameRegistry(), std::move(store), options);
}

void TestScene::load(const Json& doc, std::string name) {
  bool ok = runtime_->loadSceneDocument(doc, std::move(name));
  if (!ok)
    for (const auto& e : log().entries()) ADD_FAILURE() << e.message;
  ASSERT_TRUE(ok);
}

void TestScene::tap(Key k) {
  runtime_->setInputFeed([k, frame = time().frameCount + 1](engine::Runtime& rt) {
    rt.inputState().setKey(k, rt.time().frameCount + 1 == frame);
  });
  step(2);
  runtime_->setInputFeed(nullptr);
}

}  // namespace bus::test
