// Every shipped scene loads on Bullet and runs for ten seconds with a clean log, and every class a
// scene can use is used by one of them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "engine/physics/BulletPhysics.h"
#include "platform/ReflectJson.h"
#include "support/TestScene.h"

namespace bus {
namespace {

TEST(ShippedScenes, EveryOneLoadsAndRunsOnBulletWithNoWarningOrError) {
  std::filesystem::path folder = std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
  int scenes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    ++scenes;
    std::string name = entry.path().stem().string();
    test::TestScene t;
    t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
    bool loaded = t.runtime().loadSceneNow(name);
    if (loaded) t.step(600);
    std::string offending;
    for (const auto& e : t.log().entries())
      if (e.level >= LogLevel::Warning)
        offending +=
            "\n  frame " + std::to_string(e.frame) + " " + std::string(levelName(e.level)) + ": " + e.message;
    EXPECT_TRUE(loaded) << name << offending;
    EXPECT_TRUE(offending.empty()) << name << ":" << offending;
  }
  EXPECT_GT(scenes, 0);
}

/// The first object, depth first, whose world position is not a finite point; empty when none.
std::string firstLostObject(const Transform& t) {
  Vec3 p = t.position();
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return t.path();
  for (const Transform* c : t.children())
    if (std::string lost = firstLostObject(*c); !lost.empty()) return lost;
  return "";
}

// A real clock can give the same instant twice, or stall for a second: no scene may divide by such a
// frame or fling its objects out of the world.
TEST(ShippedScenes, EveryOneRunsOnFramesOfAnyLength) {
  const float kTimes[] = {0, 1, 1.0f / 60, 0, 0, 0.0001f, 0.5f, 1.0f / 30};
  std::filesystem::path folder = std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    std::string name = entry.path().stem().string();
    test::TestScene t;
    t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
    ASSERT_TRUE(t.runtime().loadSceneNow(name)) << name;
    for (int i = 0; i < 240; ++i) {
      t.events().setFrameSeconds(kTimes[i % std::size(kTimes)]);
      t.step();
    }
    for (const auto& e : t.log().entries())
      EXPECT_LT(e.level, LogLevel::Warning) << name << " frame " << e.frame << ": " << e.message;
    for (GameObject* root : t.scene().roots())
      EXPECT_EQ(firstLostObject(root->transform()), "") << name;
  }
}

/// Every class named by a component entry anywhere in a scene or prefab file, overrides included.
void collectClasses(const Json& v, std::set<std::string>& out) {
  if (v.is_array()) {
    for (const Json& e : v) collectClasses(e, out);
    return;
  }
  if (!v.is_object()) return;
  for (const char* list : {"components", "addComponents"}) {
    auto it = v.find(list);
    if (it == v.end() || !it->is_array()) continue;
    for (const Json& entry : *it)
      if (entry.is_object())
        for (auto c = entry.begin(); c != entry.end(); ++c) out.insert(c.key());
  }
  for (const Json& e : v) collectClasses(e, out);
}

TEST(ShippedScenes, EveryRegisteredClassIsUsedBySomeSceneOrPrefab) {
  std::filesystem::path folder = std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
  std::set<std::string> used;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    Json doc = Json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << entry.path();
    collectClasses(doc, used);
  }
  std::string missing;
  for (const ClassInfo* c : test::gameRegistry().classes())
    if (!used.count(c->name)) missing += " " + c->name;
  EXPECT_EQ(missing, "") << "classes that no scene or prefab file uses";
}

}  // namespace
}  // namespace bus
