/*
 * Tests the parts a parking level is built from: obstacles, parking zones, checkpoints and clocks.
 * The Level fixture supplies the bus, the menus and the ParkingManager m, and each part is added
 * to its scene. Collision and zone handlers are called directly, so no bus has to be driven into
 * anything. Obstacles and zones report to the manager, whose counters, flags and menus are then
 * checked; checkpoints pass the lead along their chain and point the bus's flasher at the next
 * marker. Time passes by stepping frames, and a level that has ended must stop both counting and
 * clocks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MissionFixture.h"
#include "driving/FlashLight.h"
#include "missions/Checkpoint.h"
#include "missions/CheckpointManager.h"
#include "missions/CollisionItem.h"
#include "missions/CollisionItemCar.h"
#include "missions/ParkingTrigger.h"
#include "missions/TimeDown.h"
#include "missions/Timer.h"
#include "missions/TriggerFrontBack.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/render/Light.h"

namespace bus {
namespace {

using test::Level;

// Fills in only the object that hit, which is enough for an obstacle to tell the bus from a
// stranger.
Collision hitBy(GameObject& o) {
  Collision c;
  c.gameObject = o;
  return c;
}

// Members are built after the Level base and in the order written, so t exists before the cone and
// the barrier are added to it. The constructor's step runs one frame with both in place before a
// test hits them.
struct Obstacles : Level {
  GameObject& coneObject = t.object("Cone");
  CollisionItem& cone = coneObject.addComponent<CollisionItem>();
  CollisionItem& barrier = t.object("Barrier").addComponent<CollisionItem>();
  Obstacles() { t.step(); }
};

TEST(CollisionItem, EachObstacleCountsOneHitPerThreeSeconds) {
  Obstacles l;
  GameObject& stranger = l.t.object("Stranger");
  l.cone.onHit(hitBy(stranger));
  EXPECT_EQ(l.m.CollisionCount, 0);

  l.cone.onHit(hitBy(l.bus));
  l.seconds(1);
  l.cone.onHit(hitBy(l.bus));  // still cooling down
  EXPECT_EQ(l.m.CollisionCount, 1);
  l.barrier.onHit(hitBy(l.bus));  // a cool-down of its own
  EXPECT_EQ(l.m.CollisionCount, 2);
  EXPECT_EQ(l.collisions.text, "2");
  EXPECT_EQ(l.alarm.playCount(), 2);
  // Now 3 s after the cone's first hit. The ignored hit at 1 s must not have restarted the
  // cool-down, or it would last until 4 s and the next hit would be lost.
  l.seconds(2);
  l.cone.onHit(hitBy(l.bus));
  EXPECT_EQ(l.m.CollisionCount, 3);
  EXPECT_EQ(l.key("TotalCollisions"), 3);
  EXPECT_EQ(l.collisions.text, "3");
  EXPECT_FALSE(l.failedMenu.activeSelf());
}

TEST(CollisionItem, TheFourthHitFailsTheLevelEvenWhileParked) {
  Obstacles l;
  // Each obstacle counts one hit per cool-down, so four hits at the same moment need four
  // obstacles.
  CollisionItem& wall = l.t.object("Wall").addComponent<CollisionItem>();
  CollisionItem& post = l.t.object("Post").addComponent<CollisionItem>();
  l.t.step();
  // Parking starts a finish that is still pending after 2 s. The 4 s waited later would complete
  // it if the failure had not ended it.
  l.park(true);
  l.seconds(2);
  for (CollisionItem* c : {&l.cone, &l.barrier, &wall}) c->onHit(hitBy(l.bus));
  EXPECT_FALSE(l.failedMenu.activeSelf());
  post.onHit(hitBy(l.bus));
  EXPECT_TRUE(l.failedMenu.activeSelf());
  EXPECT_FALSE(l.controls.activeSelf());
  EXPECT_TRUE(l.body.isKinematic());
  EXPECT_EQ(l.key("TotalFailed"), 1);
  l.seconds(4);
  // Failing removes the manager from the referee, so from here on the test looks at menus and
  // stored keys, not at l.m.
  EXPECT_EQ(l.referee.getComponent<ParkingManager>(), nullptr);
  EXPECT_FALSE(l.finishMenu.activeSelf()) << "the pending finish ended with the referee";
  EXPECT_EQ(l.key("TotalPassed"), 0);
  // Scraping on after the level failed counts nothing.
  l.cone.onHit(hitBy(l.bus));
  // The cone's cool-down of 3 s ran out during the 4 s wait, so it is the ended level that keeps
  // the count at 4.
  EXPECT_EQ(l.key("TotalCollisions"), 4);
  EXPECT_EQ(l.key("TotalFailed"), 1);
}

TEST(CollisionItem, HitsAfterTheFinishCountNothing) {
  Obstacles l;
  l.park(true);
  l.seconds(4.5f);
  // Without a finish the checks below would prove nothing, so the test stops here if the level is
  // still running.
  ASSERT_TRUE(l.m.FinisheD);
  l.cone.onHit(hitBy(l.bus));
  EXPECT_EQ(l.m.CollisionCount, 0);
  EXPECT_EQ(l.key("TotalCollisions"), 0);
}

TEST(CollisionItemCar, ACountedHitSetsOffTheCarAlarm) {
  Level l;
  GameObject& car = l.t.object("ParkedCar");
  AudioSource& siren = car.addComponent<AudioSource>();
  siren.clip = l.lost;
  Light& left = l.t.object("AlarmL").addComponent<Light>();
  Light& right = l.t.object("AlarmR").addComponent<Light>();
  right.setEnabled(false);
  auto& item = car.addComponent<CollisionItemCar>();
  // The empty entry must be passed over without harm. One light starts on and the other off, and
  // each change flips both, so they alternate: right at the hit, left after 0.5 s, right again
  // after 1 s.
  item.AlarmLights = {left, right, nullptr};
  item.AlarmDelay = 0.5f;
  l.t.step();
  item.onHit(hitBy(l.bus));
  EXPECT_EQ(l.m.CollisionCount, 1);
  EXPECT_TRUE(siren.isPlaying());
  EXPECT_EQ(l.alarm.playCount(), 1);
  EXPECT_FALSE(left.enabled());
  EXPECT_TRUE(right.enabled());
  l.seconds(0.5f);
  EXPECT_TRUE(left.enabled());
  EXPECT_FALSE(right.enabled());
  l.seconds(0.5f);
  EXPECT_FALSE(left.enabled());
}

TEST(ParkingTrigger, CornersAcceptTheVehicleAndItsTrailer) {
  Level l;
  auto collider = [&](const char* tag) -> Collider& {
    GameObject& o = l.t.object(tag);
    o.setTag(tag);
    return o.addComponent<BoxCollider>();
  };
  Collider& bus = collider("Player");
  Collider& trailer = collider("Trailer");
  Collider& front = collider("Front");
  // Pointers to members let the loops below go through the four flags by index.
  bool ParkingManager::*flags[] = {&ParkingManager::t0, &ParkingManager::t1, &ParkingManager::t2,
                                   &ParkingManager::t3};
  // Corners 1 to 4 belong to t0 to t3, so corner 2 sets t1 alone. 0 and 5 lie just outside the
  // range and must set none.
  for (int corner = 0; corner <= 5; ++corner) {
    SCOPED_TRACE(corner);
    auto& zone = l.t.object("Corner").addComponent<ParkingTrigger>();
    zone.tNum = corner;
    zone.tManager = l.m;
    zone.onZoneStay(front);
    for (auto f : flags) EXPECT_FALSE(l.m.*f);
    // Odd corners are entered by the bus and left by the trailer, even ones the other way round,
    // so both tags are tried for setting and for clearing a flag.
    zone.onZoneStay(corner % 2 ? bus : trailer);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(l.m.*flags[i], i + 1 == corner);
    zone.onZoneExit(corner % 2 ? trailer : bus);
    for (auto f : flags) EXPECT_FALSE(l.m.*f);
  }
}

TEST(TriggerFrontBack, EachEndAcceptsOnlyItsOwnTag) {
  Level l;
  auto collider = [&](const char* tag) -> Collider& {
    GameObject& o = l.t.object(tag);
    o.setTag(tag);
    return o.addComponent<BoxCollider>();
  };
  Collider& front = collider("Front");
  Collider& back = collider("Back");
  Collider& bus = collider("Player");
  // No triggerType is set here, so this zone also checks that the default is the front.
  auto& frontZone = l.t.object("FrontZone").addComponent<TriggerFrontBack>();
  frontZone.manager = l.m;
  auto& backZone = l.t.object("BackZone").addComponent<TriggerFrontBack>();
  backZone.manager = l.m;
  backZone.triggerType = TriggerType::Back;

  for (Collider* c : {&back, &bus}) frontZone.onZoneEnter(*c);
  for (Collider* c : {&front, &bus}) backZone.onZoneEnter(*c);
  EXPECT_FALSE(l.m.tFront || l.m.tBack);
  frontZone.onZoneEnter(front);
  backZone.onZoneEnter(back);
  EXPECT_TRUE(l.m.tFront && l.m.tBack);
  // Leaving counts by tag as well: the back going out of the front zone must not clear tFront.
  frontZone.onZoneExit(back);
  EXPECT_TRUE(l.m.tFront);
  frontZone.onZoneExit(front);
  backZone.onZoneExit(back);
  EXPECT_FALSE(l.m.tFront || l.m.tBack);
}

// A chain of three markers under one parent, with the flasher and a collider on the bus. The
// manager takes its list and start index from its fields, so both are filled in while the chain is
// inactive.
struct Route {
  Level l;
  GameObject& chain = l.t.object("Checkpoints");
  CheckpointManager& cm;
  FlashLight& flasher = l.bus.addComponent<FlashLight>();
  GameObject* marks[3];
  BoxCollider& busBox = l.bus.addComponent<BoxCollider>();

  // The comma expression switches the chain off before the manager is added to it, so the manager
  // does not start on an empty list. It has to happen here because cm is a reference and must be
  // bound at once.
  explicit Route(int start = 0) : cm((chain.setActive(false), chain.addComponent<CheckpointManager>())) {
    for (int i = 0; i < 3; ++i) {
      marks[i] = &l.t.object("Mark" + std::to_string(i), &chain);
      marks[i]->addComponent<Checkpoint>();
      cm.checkpoints.push_back(*marks[i]);
    }
    cm.currentCheckpoint = start;
    chain.setActive(true);
    l.t.step();
  }
  // One digit for each marker in chain order: "010" means only the second is shown.
  std::string shown() const {
    std::string s;
    for (GameObject* m : marks) s += m->activeSelf() ? "1" : "0";
    return s;
  }
  Checkpoint& at(int i) { return *marks[i]->getComponent<Checkpoint>(); }
};

TEST(CheckpointManager, LeadsThroughTheChainOneMarkerAtATime) {
  Route r;
  EXPECT_EQ(r.shown(), "100");
  EXPECT_EQ(r.flasher.tTarget.get(), &r.marks[0]->transform());
  EXPECT_TRUE(r.flasher.isActive);

  GameObject& car = r.l.t.object("Car");
  // A collider that is not on the bus must leave the chain where it is.
  r.at(0).onZoneEnter(car.addComponent<BoxCollider>());
  EXPECT_EQ(r.shown(), "100");
  r.at(0).onZoneEnter(r.busBox);
  EXPECT_EQ(r.shown(), "010");
  EXPECT_EQ(r.flasher.tTarget.get(), &r.marks[1]->transform());
  r.at(1).onZoneEnter(r.busBox);
  r.at(2).onZoneEnter(r.busBox);
  EXPECT_EQ(r.shown(), "000");
  // The index ends one past the last marker, 3 for a chain of three, so it is no longer a valid
  // position in the list.
  EXPECT_EQ(r.cm.currentCheckpoint, 3);
  EXPECT_EQ(r.flasher.tTarget.get(), &r.marks[2]->transform()) << "the flasher stays on the last one";
}

TEST(CheckpointManager, AConfiguredStartShowsTheMarkerTheFlasherPointsAt) {
  Route r(1);
  EXPECT_EQ(r.shown(), "010");
  EXPECT_EQ(r.flasher.tTarget.get(), &r.marks[1]->transform());
}

TEST(Checkpoint, MarkerPulsesBetweenItsHeights) {
  Route r;
  Checkpoint& c = r.at(0);
  float tallest = 0, lowest = 10;
  for (int i = 0; i < 24; ++i) {
    r.l.t.step();
    float y = r.marks[0]->transform().localScale().y;
    tallest = std::max(tallest, y);
    // The first nine frames count only towards the tallest, so the height the marker starts from
    // cannot pass for the low point of its pulse.
    if (i > 8) lowest = std::min(lowest, y);
  }
  EXPECT_GT(tallest, 3.0f);
  EXPECT_LE(tallest, c.maxSize);
  EXPECT_LT(lowest, 2.5f);
  EXPECT_GE(lowest, c.minSize);
}

TEST(TimeDown, CountsDownPlainlyAndFailsTheLevelOnce) {
  Level l;
  auto& clock = l.referee.addComponent<TimeDown>();
  Text& label = l.label("Plain");
  clock._text = label;
  clock.minutes = 1;
  clock.seconds = 1;
  l.t.step();
  // The label drops fractions: a little under 61 s left already reads "1:0".
  EXPECT_EQ(label.text, "1:0");
  l.seconds(1.25f);
  EXPECT_EQ(label.text, "0:59");
  l.seconds(59.25f);  // 60.75 s of the 61
  EXPECT_FALSE(l.failedMenu.activeSelf());
  // The label reads zero while a quarter of a second is left, so a zero on it does not yet mean
  // failure. The single step below uses up the rest.
  EXPECT_EQ(label.text, "0:0");
  l.t.step();
  EXPECT_TRUE(l.failedMenu.activeSelf());
  EXPECT_EQ(l.key("TotalFailed"), 1);
  l.seconds(2);
  EXPECT_EQ(l.key("TotalFailed"), 1);
}

TEST(Timer, ShowsMinutesSecondsAndHundredths) {
  Level l;
  auto& timer = l.t.object("Stopwatch").addComponent<Timer>();
  Text& label = l.label("Elapsed");
  timer.timerLabel = label;
  l.t.step();
  EXPECT_EQ(label.text, "00 : 00 : 00");
  l.seconds(75.5f);
  // 75.5 s is one minute, 15 seconds and 50 hundredths, each padded to two digits. The fields hold
  // the same parts as numbers.
  EXPECT_EQ(label.text, "01 : 15 : 50");
  EXPECT_EQ(timer.minutes, 1);
  EXPECT_EQ(timer.seconds, 15);
  EXPECT_EQ(timer.fraction, 50);
}

// Both clocks stand still from the moment the level ends, however it ends: the finish menu and the
// failure menu show the time it ended at.
TEST(Timer, TheClocksStopWhereTheLevelEnds) {
  enum class End { Parked, TimedOut, Crashed };
  for (End end : {End::Parked, End::TimedOut, End::Crashed}) {
    SCOPED_TRACE(static_cast<int>(end));
    // Only the TimedOut case gets a timed level, which must fail within the 3.5 s waited below.
    // The TimeDown added further on has five minutes, so it cannot be what ends any of the three.
    Level l(end == End::TimedOut, 0, 3);
    auto& timer = l.t.object("Stopwatch").addComponent<Timer>();
    Text& elapsed = l.label("Elapsed");
    timer.timerLabel = elapsed;
    auto& clock = l.referee.addComponent<TimeDown>();
    Text& left = l.label("Left");
    clock._text = left;
    clock.minutes = 5;
    l.t.step();
    if (end == End::Parked) {
      l.park(true);
      l.seconds(4.5f);
      ASSERT_TRUE(l.finishMenu.activeSelf());
    } else if (end == End::TimedOut) {
      l.seconds(3.5f);
      ASSERT_TRUE(l.failedMenu.activeSelf());
    } else {
      std::vector<CollisionItem*> obstacles;
      for (const char* name : {"Cone", "Post", "Wall", "Car"})
        obstacles.push_back(&l.t.object(name).addComponent<CollisionItem>());
      l.seconds(1);
      for (CollisionItem* c : obstacles) c->onHit(hitBy(l.bus));
      // Runs a frame after the last hit, so the texts copied below are those shown once the level
      // has ended.
      l.t.step();
      ASSERT_TRUE(l.failedMenu.activeSelf());
    }
    const std::string elapsedAtEnd = elapsed.text, leftAtEnd = left.text;
    // A stopwatch that never ran would also seem to stand still, so it must first have left zero.
    EXPECT_NE(elapsedAtEnd, "00 : 00 : 00");
    l.seconds(3);
    EXPECT_EQ(elapsed.text, elapsedAtEnd);
    EXPECT_EQ(left.text, leftAtEnd);
  }
}

}  // namespace
}  // namespace bus
