// The same scene, store and input give the same run, to the bit.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/headless/InputScript.h"
#include "engine/physics/BulletPhysics.h"
#include "platform/physics/RigidBody.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// Holds copies, so a result can be compared after its scene is gone.
struct Outcome {
  Vec3 position;
  Quat rotation;
  std::vector<StoredEntry> keys;
  std::size_t logLines;
};

// Plays the recorded drive in a scene of its own and returns where the bus ended, with the store
// and the log size.
Outcome drive() {
  test::TestScene t;
  t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
  engine::InputScript script;
  std::string error;
  EXPECT_TRUE(engine::InputScript::load(std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes/inputs/drive.txt",
                                        1.0f / 60, script, error))
      << error;
  // The feed refers to script, which therefore has to live through the stepping.
  t.runtime().setInputFeed([&](engine::Runtime& rt) { script.apply(rt); });
  EXPECT_TRUE(t.runtime().loadSceneNow("Day_Scene"));
  // 1200 frames of 1/60 s are 20 seconds.
  t.step(1200);
  GameObject* bus = t.scene().findWithTag("Player");
  EXPECT_NE(bus, nullptr);
  if (!bus) return {};
  return {bus->transform().position(), bus->transform().rotation(), t.store().entries(),
          t.log().entries().size()};
}

TEST(Determinism, ADriveRepeatsExactly) {
  Outcome a = drive(), b = drive();
  // Two runs that both did nothing would match too, so the bus must end more than 10 units from
  // the origin.
  EXPECT_GT(a.position.sqrMagnitude(), 100.0f) << "the bus moved";
  // Comparing bytes leaves no tolerance: even 0 and −0 differ.
  EXPECT_EQ(std::memcmp(&a.position, &b.position, sizeof(Vec3)), 0);
  EXPECT_EQ(std::memcmp(&a.rotation, &b.rotation, sizeof(Quat)), 0);
  // Sizes are asserted first because the loop indexes both lists.
  ASSERT_EQ(a.keys.size(), b.keys.size());
  for (std::size_t i = 0; i < a.keys.size(); ++i) {
    EXPECT_EQ(a.keys[i].key, b.keys[i].key);
    EXPECT_TRUE(a.keys[i].value == b.keys[i].value) << a.keys[i].key;
  }
  EXPECT_EQ(a.logLines, b.logLines);
}

}  // namespace
}  // namespace bus
