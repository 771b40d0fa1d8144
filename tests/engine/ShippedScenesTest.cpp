// Every shipped scene loads on Bullet and runs for ten seconds with a clean log.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/physics/BulletPhysics.h"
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

}  // namespace
}  // namespace bus
