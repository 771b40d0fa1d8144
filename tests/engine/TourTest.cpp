// The tour plays the game through its shipped scenes and buttons, the same way every time.
#include <gtest/gtest.h>

#include "engine/headless/InputScript.h"
#include "engine/physics/BulletPhysics.h"
#include "platform/render/MeshRenderer.h"
#include "state/StoredKeys.h"
#include "support/TestScene.h"

namespace bus {
namespace {

/// The driven bus at the end of the tour: where it stands and how it looks.
struct Drive {
  Vec3 busAt;
  Rgba body, neon;
  // One flag per doll slot, in order from boneka0 to boneka4.
  std::vector<bool> dollsShown;
};

// A missing bus, part, renderer or material yields a default Rgba instead of a null dereference,
// so the colour checks in the test report it.
Rgba paintOf(GameObject* bus, const char* part) {
  Transform* t = bus ? bus->transform().find(part) : nullptr;
  auto* r = t ? t->gameObject().getComponent<MeshRenderer>() : nullptr;
  return r && r->sharedMaterial() ? r->sharedMaterial()->color() : Rgba{};
}

// Each call builds its own scene, physics and script, then fills drive and returns the store's
// entries, so two calls can be compared.
std::vector<StoredEntry> playTour(Drive& drive) {
  test::TestScene t;
  t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
  engine::InputScript script;
  std::string error;
  // EXPECT rather than ASSERT, because gtest's fatal checks need a function that returns void.
  EXPECT_TRUE(engine::InputScript::load(std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes/inputs/tour.txt",
                                        1.0f / 60, script, error))
      << error;
  t.runtime().setInputFeed([&](engine::Runtime& rt) { script.apply(rt); });
  EXPECT_TRUE(t.runtime().loadSceneNow("Profile"));
  // Runs 120 frames past the last scripted one, two seconds at the 1/60 step given to the script.
  t.step(script.lastFrame() + 120);
  for (const auto& e : t.log().entries()) {
    EXPECT_NE(e.level, LogLevel::Error) << e.message;
    EXPECT_NE(e.level, LogLevel::Warning) << e.message;
  }
  EXPECT_EQ(t.runtime().activeSceneName(), "Day_Scene");
  GameObject* bus = t.scene().findWithTag("Player");
  drive.busAt = bus ? bus->transform().position() : Vec3{};
  drive.body = paintOf(bus, "Body");
  drive.neon = paintOf(bus, "Neon");
  for (int i = 0; i < 5; ++i) {
    // A doll that is not found counts as not shown, so the list still gets five entries.
    Transform* doll = bus ? bus->transform().find("Dolls/boneka" + std::to_string(i)) : nullptr;
    drive.dollsShown.push_back(doll && doll->gameObject().activeInHierarchy());
  }
  return t.store().entries();
}

TEST(Tour, PlaysProfileGarageAndDriveTheSameWayEveryTime) {
  Drive a, b;
  auto first = playTour(a);
  auto second = playTour(b);
  // Gives -1 for a key that was not stored, which tells an unsaved Car1 from a saved 0 such as
  // CarID.
  auto value = [&](const char* key) {
    for (const auto& e : first)
      if (e.key == key) return std::get<std::int32_t>(e.value);
    return -1;
  };
  EXPECT_EQ(value("Car1"), -1) << "the second bus is not bought from the money of a new player";
  EXPECT_EQ(value("CarID"), 0);
  EXPECT_EQ(value("Engine0"), 1);
  EXPECT_EQ(value("CarColor0"), 4);
  EXPECT_EQ(value("NeonColor0"), 2);
  EXPECT_EQ(value("0bonekaid"), 0);
  // It drives painted as it was in the garage: body colour 4, neon 2, with the doll bought.
  EXPECT_EQ(a.body, (Rgba{0.1f, 0.6f, 0.2f}));
  EXPECT_EQ(a.neon, (Rgba{0.2f, 1.0f, 0.2f, 0.55f}));
  EXPECT_EQ(a.dollsShown, (std::vector<bool>{true, false, false, false, false}));
  // With no bus found, busAt stays Vec3{} and the distance is 0, which fails here.
  EXPECT_GT(Vec3::Distance(a.busAt, {}), 500.0f) << "the bus drove off";
  // Must stop the test on a mismatch, since the loop indexes second by first's size.
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].key, second[i].key);
    EXPECT_TRUE(first[i].value == second[i].value) << first[i].key;
  }
  EXPECT_EQ(a.busAt, b.busAt) << "and to the same spot";
}

}  // namespace
}  // namespace bus
