// The cameras that follow the bus keep to the near side of a wall or a house behind it.
#include <gtest/gtest.h>

#include <optional>

#include "cameras/CameraMove.h"
#include "driving/SmoothFollow.h"
#include "engine/physics/BulletPhysics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "support/TestScene.h"

namespace bus {
namespace {

struct Block {
  Vec3 centre, size;
};

/// Where the camera stands after a second with the bus at the origin, facing +z, and `block` behind it.
/// `moved`, when given, is called after that second, and the camera's place after one more returned.
Vec3 cameraAfterASecond(bool chase, std::optional<Block> block, void (*moved)(GameObject& wall) = nullptr) {
  test::TestScene t;
  t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
  t.store().setInt("Loaded", 7);  // no reload on the chase camera's start
  GameObject& bus = t.object("Bus");
  bus.setTag("Player");
  bus.addComponent<RigidBody>().setKinematic(true);
  auto& hull = bus.addComponent<BoxCollider>();  // the look point lies inside the bus: not a wall
  hull.center = {0, 1.5f, 0};
  hull.size = {2.5f, 3, 11};
  if (block) {
    GameObject& wall = t.object("Wall");
    wall.transform().setPosition(block->centre);
    wall.addComponent<BoxCollider>().size = block->size;
  }
  GameObject& cam = t.object("Camera");
  cam.addComponent<Camera>();
  if (chase) {
    cam.transform().setPosition({0, 5, -10});
    cam.addComponent<SmoothFollow>().distance = 14;
  } else {
    cam.transform().setRotation(Quat::Euler(15, 0, 0));
    auto& orbit = cam.addComponent<CameraMove>();
    orbit.distance = 16;
    orbit.yOffset = 2;
    orbit.newXValue = 0;
  }
  t.step(60);
  if (moved && block) {
    moved(*t.scene().find("Wall"));
    t.step(60);
  }
  return cam.transform().position();
}

TEST(CameraClearance, AFollowingCameraComesInFrontOfAWallOrAHouseBehindTheBus) {
  const Block wall{{0, 2, -8}, {10, 6, 0.5f}};     // near face at z -7.75
  const Block house{{0, 4, -15}, {8, 8, 8}};      // round where the camera would stand; face at -11
  struct Case {
    const char* what;
    bool chase;
    std::optional<Block> block;
    float nearFace;
  } cases[] = {{"orbit, wall", false, wall, -7.75f},
               {"orbit, house", false, house, -11},
               {"chase, wall", true, wall, -7.75f},
               {"chase, house", true, house, -11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec3 open = cameraAfterASecond(c.chase, std::nullopt);
    ASSERT_LT(open.z, c.nearFace - 0.5f);  // with nothing there it would stand beyond the face
    const Vec3 p = cameraAfterASecond(c.chase, c.block);
    EXPECT_GT(p.z, c.nearFace);
    EXPECT_LT(p.z, c.nearFace + 1.0f);  // but no nearer the bus than it must
  }
}

// A camera standing still keeps its last answer only while nothing solid moves.
TEST(CameraClearance, AWallMovedInOrOutBehindAStillBusCounts) {
  const Block wall{{0, 2, -8}, {10, 6, 0.5f}};
  const Block away{{0, 2, 500}, {10, 6, 0.5f}};
  for (bool chase : {false, true}) {
    SCOPED_TRACE(chase ? "chase" : "orbit");
    const Vec3 open = cameraAfterASecond(chase, std::nullopt);
    const Vec3 in = cameraAfterASecond(chase, away, [](GameObject& w) { w.transform().setPosition({0, 2, -8}); });
    EXPECT_GT(in.z, -7.75f);
    const Vec3 out = cameraAfterASecond(chase, wall, [](GameObject& w) { w.transform().setPosition({0, 2, 500}); });
    EXPECT_NEAR(out.z, open.z, 0.01f);
  }
}

}  // namespace
}  // namespace bus
