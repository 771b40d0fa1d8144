// Every shipped scene loads with no error and runs for a while.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestScene.h"

namespace bus {
namespace {

TEST(ShippedScenes, EveryOneLoadsAndRuns) {
  std::filesystem::path folder = std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
  int scenes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    ++scenes;
    test::TestScene t;
    std::string name = entry.path().stem().string();
    ASSERT_TRUE(t.runtime().loadSceneNow(name))
        << name << ": " << (t.log().entries().empty() ? "" : t.log().entries().back().message);
    t.step(120);
    for (const auto& e : t.log().entries()) EXPECT_NE(e.level, LogLevel::Error) << name << ": " << e.message;
  }
  EXPECT_GT(scenes, 0);
}

}  // namespace
}  // namespace bus
