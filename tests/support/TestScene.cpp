/*
 * Builds the runtime that component tests run against and drives it a frame at a time. The
 * constructor hands the store and the app to the runtime and keeps plain pointers to them for
 * tests to reach. The helpers then push input and step, or look objects up by path.
 */
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include "game/GameRegistry.h"
#include "platform/ReflectJson.h"
#include "platform/widgets/EventTrigger.h"

namespace bus::test {

const Registry& gameRegistry() {
  static const Registry registry = [] {
    Registry r;
    registerGame(r);
    return r;
  }();
  return registry;
}

TestScene::TestScene(const Registry* registry, engine::RuntimeOptions options, engine::Backends backends) {
  auto store = std::make_unique<engine::MemoryStore>();
  store_ = store.get();
  // The shipped scenes, unless the test brings a folder of its own.
  if (options.sceneFolder == engine::RuntimeOptions{}.sceneFolder)
    options.sceneFolder = std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
  if (!backends.app) backends.app = std::make_unique<engine::HeadlessApp>();
  // Null when a test passes an app that is not a HeadlessApp.
  app_ = dynamic_cast<engine::HeadlessApp*>(backends.app.get());
  runtime_ = std::make_unique<engine::Runtime>(registry ? *registry : gameRegistry(), std::move(store),
                                               options, std::move(backends));
}

void TestScene::load(const Json& doc, std::string name) {
  bool ok = runtime_->loadSceneDocument(doc, std::move(name));
  if (!ok)
    for (const auto& e : log().entries()) ADD_FAILURE() << e.message;
  // ASSERT_TRUE returns from load() alone; the calling test runs on after a refused document.
  ASSERT_TRUE(ok);
}

// Press and release go in separate frames, so one tap costs two steps.
void TestScene::tap(Key k) {
  events().push(engine::InputEvent::keyEvent(k, true));
  step();
  events().push(engine::InputEvent::keyEvent(k, false));
  step();
}

bool TestScene::shown(const std::string& path) {
  GameObject* o = scene().find(path);
  return o && o->activeInHierarchy();
}

void TestScene::hold(const std::string& path, bool down) {
  GameObject* o = scene().find(path);
  auto* e = o ? o->getComponent<EventTrigger>() : nullptr;
  if (!e) {
    ADD_FAILURE() << "no pointer events at " << path;
    return;
  }
  down ? e->down() : e->up();
}

}  // namespace bus::test
