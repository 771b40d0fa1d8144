/*
 * Checks how skids on a wheel start, last and end. The first tests write slip and ground contact
 * straight into the wheel collider, step one frame, and then look at which trails and smoke exist,
 * where they stand and whether the sound plays. The last test gets its skids from a simulated car
 * thrown into a turn. Marks and smoke outlast their skid and leave by their own timers, so counts
 * add up over several skids.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "driving/SkidMarks.h"
#include "physics/PhysicsWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestScene.h"
#include "world/TimedObjectDetroyer.h"

namespace bus::test {
namespace {

/// A rear wheel with its skid marks, a mark and a smoke template that remove themselves after 2 s,
/// and two kinds of ground: tarmac tagged "Road" and grass.
struct SkidWheel {
  TestScene t;
  GameObject& wheelObject = t.object("WheelRL");
  WheelCollider& wheel = wheelObject.addComponent<WheelCollider>();
  AudioSource& screech = wheelObject.addComponent<AudioSource>();
  SkidMarks& marks = wheelObject.addComponent<SkidMarks>();
  Collider* tarmac = nullptr;
  Collider* grass = nullptr;

  SkidWheel() {
    screech.clip = std::make_shared<AudioClip>(AudioClip{"screech", 1});
    screech.loop = true;
    GameObject& mark = t.scene().createTemplate("SkidMark");
    mark.addComponent<TrailRenderer>().minVertexDistance = 0.1f;
    mark.addComponent<TimedObjectDetroyer>().destroyTime = 2;
    GameObject& smoke = t.scene().createTemplate("Smoke");
    smoke.addComponent<ParticleSystem>();
    smoke.addComponent<TimedObjectDetroyer>().destroyTime = 2;
    marks.CorrespondingCollider = wheel;
    marks.skidMarkTemplate = mark;
    marks.roadFX = smoke;
    marks.skidSound = screech;
    GameObject& road = t.object("Tarmac");
    road.setTag("Road");
    tarmac = &road.addComponent<BoxCollider>();
    grass = &t.object("Grass").addComponent<BoxCollider>();
    t.step();
  }

  // Writes the contact before stepping, so the same frame already reacts to it. Consecutive calls
  // with enough slip continue one skid.
  void frame(float slip, Collider* ground, bool grounded = true) {
    wheel.isGrounded = grounded;
    wheel.groundHit.collider = ground;
    wheel.groundHit.sidewaysSlip = slip;
    t.step();
  }
  void moveTo(float z) { wheelObject.transform().setPosition({0, 0, z}); }
  // Counts by component type over the whole scene. The templates carry the same component but do
  // not count, as the tests expect 0 before the first skid.
  int markCount() { return static_cast<int>(t.scene().findObjectsOfType<TrailRenderer>().size()); }
  int smokeCount() { return static_cast<int>(t.scene().findObjectsOfType<ParticleSystem>().size()); }
};

TEST(SkidMarks, StartsAboveOnSlipAndEndsAtOffSlip) {
  SkidWheel w;
  struct Row {
    float slip;
    bool grounded;
    bool skiding;
    int marks;
  };
  // The rows run in order on one wheel, so state carries over. A slip of 0.05 starts nothing at
  // rest but keeps a running skid alive, while 0.08 starts one and 0.01 ends it. The marks column
  // is a running total: the first mark still exists when -0.08 adds the second.
  const Row rows[] = {
      {0.0f, true, false, 0},
      {0.05f, true, false, 0},
      {0.08f, true, true, 1},
      {0.05f, true, true, 1},
      {0.02f, true, true, 1},
      {0.01f, true, false, 1},
      {-0.08f, true, true, 2},  // sliding to the left skids
                                // as well
      {0.5f, false, false, 2},  // in the air the last contact's slip no longer counts
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "slip " << r.slip << (r.grounded ? "" : " in the air"));
    w.frame(r.slip, w.tarmac, r.grounded);
    EXPECT_EQ(w.marks.skiding, r.skiding);
    EXPECT_EQ(w.screech.isPlaying(), r.skiding);
    EXPECT_EQ(w.markCount(), r.marks);
  }
  // Two skids began, at 0.08 and at -0.08; the sound starts once for each, not once per frame.
  EXPECT_EQ(w.screech.playCount(), 2);
  ASSERT_TRUE(w.marks.skid);
  EXPECT_EQ(w.marks.skid->name(), "skid");
}

TEST(SkidMarks, SmokeOnlyOnRoadAndOnlyItsOwnSkidDragsIt) {
  SkidWheel w;
  w.frame(0.1f, w.grass);
  EXPECT_EQ(w.markCount(), 1);
  EXPECT_EQ(w.smokeCount(), 0);
  EXPECT_FALSE(w.marks.road);
  // Ends this skid, so that the next slip starts a new one with its own mark.
  w.frame(0, w.grass);

  w.moveTo(2);
  w.frame(0.1f, w.tarmac);
  EXPECT_EQ(w.smokeCount(), 1);
  ASSERT_TRUE(w.marks.road);
  // Held directly, because the later grass skid empties marks.road while this object lives on.
  GameObject& smoke = *w.marks.road;
  w.moveTo(3);
  w.frame(0.1f, w.tarmac);
  EXPECT_EQ(smoke.transform().position().z, 3.0f);  // dragged along while its skid lasts
  w.frame(0, w.tarmac);

  // A later skid on grass leaves the road's smoke where that skid ended.
  w.moveTo(10);
  w.frame(0.1f, w.grass);
  for (float z : {11.0f, 12.0f, 13.0f}) {
    w.moveTo(z);
    w.frame(0.1f, w.grass);
  }
  EXPECT_EQ(smoke.transform().position().z, 3.0f);
  EXPECT_FALSE(w.marks.road);
  EXPECT_EQ(w.markCount(), 3);
  EXPECT_EQ(w.smokeCount(), 1);
  EXPECT_EQ(w.marks.skid->transform().position().z, 13.0f);

  // Nothing here removes them: the templates' own destroyers do.
  w.frame(0, w.grass);
  // At 60 frames a second 121 steps are just over the 2 s destroy time, so even the newest objects
  // are gone.
  w.t.step(121);
  EXPECT_EQ(w.markCount(), 0);
  EXPECT_EQ(w.smokeCount(), 0);
  EXPECT_FALSE(w.marks.skid);
}

TEST(SkidMarks, AOneFrameSkidLeavesItsMarkBehind) {
  SkidWheel w;
  w.frame(0.1f, w.tarmac);
  ASSERT_TRUE(w.marks.skid);
  GameObject& mark = *w.marks.skid;
  GameObject& smoke = *w.marks.road;
  w.frame(0, w.tarmac);
  // Taken once the skid has ended. With a vertex distance of 0.1, the 1-unit moves below would add
  // points if the mark still followed the wheel.
  int points = mark.getComponent<TrailRenderer>()->positionCount();
  for (int i = 1; i <= 10; ++i) {
    w.moveTo(static_cast<float>(i));
    w.frame(0, w.tarmac);
  }
  EXPECT_EQ(mark.transform().position().z, 0.0f);
  EXPECT_EQ(smoke.transform().position().z, 0.0f);
  EXPECT_EQ(mark.getComponent<TrailRenderer>()->positionCount(), points);
}

}  // namespace
}  // namespace bus::test

namespace bus::test {
namespace {

TEST(SkidMarks, AHardTurnOnBulletLeavesMarksThatGoAway) {
  PhysicsWorld w;
  w.ground().setTag("Road");
  Car car = w.car({0, 0.7f, 0});
  GameObject& mark = w.scene().createTemplate("SkidMark");
  mark.addComponent<TrailRenderer>().time = 1;
  mark.addComponent<TimedObjectDetroyer>().destroyTime = 1.5f;
  for (WheelCollider* wheel : {car.wheels[2], car.wheels[3]}) {
    auto& marks = wheel->gameObject().addComponent<SkidMarks>();
    marks.CorrespondingCollider = *wheel;
    marks.skidMarkTemplate = mark;
  }
  // Lets the car settle on its wheels before it is thrown sideways.
  w.seconds(0.5f);
  car.body->setVelocity({0, 0, 16});
  car.body->setAngularVelocity({0, 2, 0});  // flicked into the turn: the tail steps out
  car.steer(35);
  // The hand brake locks the rear wheels, so the tail steps out.
  car.wheels[2]->brakeTorque = car.wheels[3]->brakeTorque = 5000;
  int most = 0;
  std::size_t longest = 0;
  // Sampled after every step, since the peak count and length would be lost once the marks remove
  // themselves.
  for (int i = 0; i < 90; ++i) {
    w.step();
    auto trails = w.scene().findObjectsOfType<TrailRenderer>();
    most = std::max(most, static_cast<int>(trails.size()));
    for (TrailRenderer* t : trails) longest = std::max(longest, t->points().size());
  }
  EXPECT_GE(most, 2);
  EXPECT_GT(longest, 5u);  // dragged along the wheel's path, not left at its start
  car.steer(0);
  car.brake(3000);
  // Twice the 1.5 s destroy time, so the scene is empty only if straight braking soon stops making
  // new marks.
  w.seconds(3);
  EXPECT_TRUE(w.scene().findObjectsOfType<TrailRenderer>().empty());
}

}  // namespace
}  // namespace bus::test
