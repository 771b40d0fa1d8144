// The trailer layout of the parking scene on Bullet: the parked trailer waits level, and backing the
// bus onto its hitch couples it.
#include <gtest/gtest.h>

#include <string>

#include "driving/InputSystem.h"
#include "driving/Trailer.h"
#include "driving/VehicleController2017.h"
#include "engine/physics/BulletPhysics.h"
#include "missions/CheckpointManager.h"
#include "missions/ParkingTrigger.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "state/StoredKeys.h"
#include "support/TestScene.h"

namespace bus {
namespace {

constexpr const char* kTrailer = "Layouts/Level5/Checkpoints/Trailer";

// Loads the Day_Car scene with the sixth layout for each test and finds the bus in it. The pedals
// are worked through the on-screen controls, so input takes the same way as in play.
struct TrailerLevel : ::testing::Test {
  test::TestScene t;
  VehicleController2017* car = nullptr;

  void SetUp() override {
    // The store must be filled before the scene loads, because the layout is chosen from it.
    // LevelID counts from 0, so 5 stands for Level5.
    t.store().setInt(keys::LevelNum, 6);
    t.store().setInt("LevelID", 5);
    // Bullet is installed before the load, so that the scene's bodies are simulated by it from the
    // start.
    t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
    ASSERT_TRUE(t.runtime().loadSceneNow("Day_Car"));
    t.step(2);
    car = t.scene().findObjectOfType<VehicleController2017>();
    ASSERT_TRUE(car);
  }
  GameObject* find(const std::string& path) { return t.scene().find(path); }
  bool shown(const std::string& path) { return t.shown(path); }
  // A pedal stays as it was set until the next call for the same name.
  void pedal(const char* name, bool down) { t.hold(std::string("Canvas/Controls/") + name, down); }
};

TEST_F(TrailerLevel, TheStoredLevelLoadsTheTrailerLayoutWithItsPiecesWired) {
  for (int i = 0; i < 6; ++i) EXPECT_EQ(shown("Layouts/Level" + std::to_string(i)), i == 5) << i;
  GameObject* trailer = find(kTrailer);
  ASSERT_TRUE(trailer);
  auto* tr = trailer->getComponent<Trailer>();
  ASSERT_TRUE(tr);
  EXPECT_EQ(tr->Wheel_Colliders.size(), 2u);
  for (const auto& w : tr->Wheel_Colliders) EXPECT_TRUE(w.get());
  auto* checkpoints = find("Layouts/Level5/Checkpoints")->getComponent<CheckpointManager>();
  ASSERT_EQ(checkpoints->checkpoints.size(), 3u);
  // Couple is the first goal and CP1 stays hidden until the trailer is hitched. The next test
  // watches that change.
  EXPECT_TRUE(shown("Layouts/Level5/Checkpoints/Couple"));
  EXPECT_FALSE(shown("Layouts/Level5/Checkpoints/CP1"));
  // The bay's corners count the trailer too, so that a coupled rig can park.
  int corners = 0;
  for (int i = 1; i <= 4; ++i)
    corners +=
        find("Layouts/Level5/Bay/Corner" + std::to_string(i))->getComponent<ParkingTrigger>() != nullptr;
  EXPECT_EQ(corners, 4);
}

TEST_F(TrailerLevel, TheParkedTrailerStandsStillAndLevelUntilTheBusBacksOntoItsHitch) {
  GameObject* trailer = find(kTrailer);
  ASSERT_TRUE(trailer);
  Vec3 at = trailer->transform().position();
  t.step(60 * 5);
  Vec3 now = trailer->transform().position();
  EXPECT_LT((now - at).magnitude(), 0.01f);
  EXPECT_LT(Vec3::Angle(trailer->transform().up(), Vec3::up()), 0.5f);
  EXPECT_GT(trailer->transform().forward().z, 0.9999f);

  // Line the bus up 6 m ahead of the hitch, nose away from it, and back it on in reverse.
  RigidBody& body = *car->gameObject().getComponent<RigidBody>();
  Vec3 p = car->transform().position();
  // The height is kept, so the bus stays at the ride height it has settled to. Along z it is
  // placed at 55.15.
  car->transform().setPosition({20, p.y, 43.3f + 5.85f + 6});
  t.step();
  auto* checkpoints = find("Layouts/Level5/Checkpoints")->getComponent<CheckpointManager>();
  InputSystem& input = *find("Input")->getComponent<InputSystem>();
  // Reversing is switched on before the gas is pressed, so the bus never sets off forwards.
  input.ToggleReversing();
  pedal("Gas", true);
  auto* joint = trailer->getComponent<ConfigurableJoint>();
  ASSERT_TRUE(joint);
  // Ends as soon as the joint holds the bus's body, or after 1200 frames at the latest. The ASSERT
  // below then tells the two apart and reports where the bus stood.
  for (int f = 0; f < 60 * 20 && joint->connectedBody.get() != &body; ++f) t.step();
  pedal("Gas", false);
  pedal("Rem", true);
  ASSERT_EQ(joint->connectedBody.get(), &body) << "bus at z " << car->transform().position().z;
  EXPECT_TRUE(trailer->transform().isChildOf(car->transform()));
  // The trailer becomes a child of the bus, yet its body is not kinematic: the physics still moves
  // it, and the joint keeps it attached.
  EXPECT_FALSE(trailer->getComponent<RigidBody>()->isKinematic());
  EXPECT_TRUE(trailer->getComponent<Trailer>()->isActive);
  EXPECT_EQ(checkpoints->currentCheckpoint, 1);
  EXPECT_TRUE(shown("Layouts/Level5/Checkpoints/CP1"));

  // Coupled, it stays on its wheels behind the bus.
  t.step(60 * 2);
  // The limit is wider than the half degree allowed when parked, since the rig may sway a little
  // while coupled.
  EXPECT_LT(Vec3::Angle(trailer->transform().up(), Vec3::up()), 5.0f);
  EXPECT_LT(trailer->transform().position().z, car->transform().position().z - 8);
}

}  // namespace
}  // namespace bus
