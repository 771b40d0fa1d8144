/*
 * Plays whole parking attempts on the Level fixture and checks how they end: finished after the
 * wait in the space, or failed when the time limit runs out. Each test sets the store and the
 * manager's fields first, takes one step to start the manager, then sets the parking flags and
 * lets time pass. That first step is a frame of the clock as well, so it counts in the time sums.
 * What an attempt earned is read back from the store and the labels.
 */
#include <gtest/gtest.h>

#include <string>

#include "MissionFixture.h"
#include "missions/LevelClock.h"

namespace bus {
namespace {

using test::Level;

TEST(LevelClock, FormatsMinutesAndSeconds) {
  // Seconds are cut, not rounded, so 9.99 gives "09". Negative seconds show as zero, and minutes
  // above 99 take a third digit.
  struct Case {
    float minutes, seconds;
    const char* text;
  } cases[] = {{0, 0, "00:00"},  {0, 9.99f, "00:09"}, {1, 5, "01:05"},   {12, 59.9f, "12:59"},
               {0, -3, "00:00"}, {3, 10, "03:10"},    {100, 0, "100:00"}};
  for (const Case& c : cases) EXPECT_EQ(formatClock(c.minutes, c.seconds), c.text);
}

TEST(ParkingManager, StandingFourSecondsInTheSpaceFinishesAndAnyExitRestartsTheCount) {
  Level l;
  l.t.step();
  EXPECT_EQ(l.countDown.text, "3");
  l.park(true);
  l.t.step();
  EXPECT_TRUE(l.countPanel.activeSelf());
  EXPECT_EQ(l.marker.material()->color(), (Rgba{0, 1, 0, 1}));
  EXPECT_EQ(l.countDown.text, "3");
  // The label shows the whole seconds left of four: 1.25 s parked leaves 2.75, shown as "2", and
  // 3.75 s leaves 0.25, shown as "0".
  l.seconds(1);
  EXPECT_EQ(l.countDown.text, "2");
  l.seconds(2.5f);  // 3.75 s parked
  EXPECT_EQ(l.countDown.text, "0");
  l.m.tBack = false;  // one flag is enough to leave
  l.t.step();
  EXPECT_EQ(l.countDown.text, "3");
  EXPECT_FALSE(l.countPanel.activeSelf());
  EXPECT_EQ(l.marker.material()->color(), Rgba::white());
  l.park(true);
  // Had the 3.75 s from before the exit been kept, the finish would come almost at once. The half
  // second that follows brings the new wait to 4.25 s, just past the four needed.
  l.seconds(3.75f);
  EXPECT_FALSE(l.m.FinisheD) << "the count starts again from the return";
  EXPECT_FALSE(l.finishMenu.activeSelf());
  l.seconds(0.5f);
  EXPECT_TRUE(l.m.FinisheD);
  EXPECT_TRUE(l.finishMenu.activeSelf());
  EXPECT_FALSE(l.countPanel.activeSelf());
  EXPECT_FALSE(l.countDown.gameObject().activeSelf());
  EXPECT_FALSE(l.controls.activeSelf());
  EXPECT_TRUE(l.body.isKinematic());
  EXPECT_EQ(l.key("TotalPassed"), 1);
}

TEST(ParkingManager, ScoresTheFinishByItsCollisions) {
  // Coins are 3 less the collisions, and one star object alone shows, the one with that number.
  // Finishes with 0 to 2 collisions write their star count over the stored 7, even though it is
  // lower. The finish with 3 writes none, so the 7 stays.
  struct Case {
    int collisions;
    int coins;
    int star;  // which star object shows, 0 for none
    int stars;
    bool won;
  } cases[] = {{0, 3, 3, 3, true}, {1, 2, 2, 2, true}, {2, 1, 1, 1, true}, {3, 0, 0, 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collisions);
    Level l;
    l.t.store().setInt("rp", 100);
    l.t.store().setInt("LevelXP", 10);
    // LevelID counts from 0, so index 2 is the newest of three open levels. Finishing that one is
    // what raises LevelNum to 4.
    l.t.store().setInt("LevelNum", 3);
    l.t.store().setInt("LevelID", 2);
    l.t.store().setInt("Star2", 7);  // an earlier finish
    l.m.CollisionCount = c.collisions;
    l.t.step();
    l.park(true);
    l.seconds(4.5f);
    ASSERT_TRUE(l.m.FinisheD);
    EXPECT_EQ(l.key("rp"), 100 + c.coins);
    EXPECT_EQ(l.key("LevelXP"), 10 + c.coins);
    EXPECT_EQ(l.score.text, "Awarded Coins : " + std::to_string(c.coins));
    EXPECT_EQ(l.key("Star2"), c.stars);
    GameObject* stars[] = {&l.star1, &l.star2, &l.star3};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stars[i]->activeSelf(), i + 1 == c.star) << "star" << i + 1;
    ASSERT_NE(l.result(), nullptr);
    EXPECT_EQ(l.result()->clip, c.won ? l.won : l.lost);
    EXPECT_TRUE(l.result()->isPlaying());
    EXPECT_EQ(l.result()->spatialBlend, 0);
    EXPECT_TRUE(l.body.isKinematic());
    // Even the three-collision finish passes and unlocks the next level.
    EXPECT_EQ(l.key("TotalPassed"), 1);
    EXPECT_EQ(l.key("LevelNum"), 4);
    EXPECT_EQ(l.key("PassedLevels"), 1);
  }
}

TEST(ParkingManager, ReplayingAnEarlierLevelUnlocksNothing) {
  Level l;
  l.t.store().setInt("LevelNum", 3);
  // Index 0 is not the newest of the three open levels, so LevelNum and PassedLevels stay put. The
  // pass and the stars are recorded all the same.
  l.t.store().setInt("LevelID", 0);
  l.t.step();
  l.park(true);
  l.seconds(4.5f);
  ASSERT_TRUE(l.m.FinisheD);
  EXPECT_EQ(l.key("LevelNum"), 3);
  EXPECT_EQ(l.key("PassedLevels"), 0);
  EXPECT_EQ(l.key("TotalPassed"), 1);
  EXPECT_EQ(l.key("Star0"), 3);
}

TEST(ParkingManager, KeepsTheBestRemainingTime) {
  // The attempt ends with the configured time less the 4.5 s of the attempt.
  struct Case {
    float storedMinutes, storedSeconds;
    float minutes, seconds;  // configured
    float expectMinutes, expectSeconds;
  } cases[] = {{1, 20, 1, 39.5f, 1, 35},  // same minute, more seconds
               {0, 50, 1, 9.5f, 1, 5},    // a minute more
               {1, 40, 1, 39.5f, 1, 40},  // worse: kept
               {2, 0, 1, 59.5f, 2, 0},    // a minute less: kept
               {0, 0, 0, 30.5f, 0, 26}};  // first finish
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.storedMinutes) + ":" + std::to_string(c.storedSeconds));
    Level l(true, c.minutes, c.seconds);
    // For the 0:00 case the keys are not written at all, so it tests a store without a record
    // rather than a stored zero.
    if (c.storedMinutes || c.storedSeconds) {
      l.t.store().setFloat("Minutes0", c.storedMinutes);
      l.t.store().setFloat("Seconds0", c.storedSeconds);
    }
    l.t.step();
    l.park(true);
    // One frame before parking and 17 here make 18 frames, or 4.5 s, so 1:39.5 ends as 1:35.
    l.seconds(4.25f);
    ASSERT_TRUE(l.m.FinisheD);
    EXPECT_FLOAT_EQ(l.t.store().getFloat("Minutes0"), c.expectMinutes);
    EXPECT_FLOAT_EQ(l.t.store().getFloat("Seconds0"), c.expectSeconds);
    EXPECT_EQ(l.best.text, "Best Time : " + formatClock(c.expectMinutes, c.expectSeconds));
    EXPECT_EQ(l.current.text, "CurrentTime : " + formatClock(l.m.minutes, l.m.seconds));
    EXPECT_TRUE(l.best.gameObject().activeSelf() && l.current.gameObject().activeSelf());
  }
}

TEST(ParkingManager, AnUntimedLevelHidesTheClockAndRecordsNoTime) {
  Level l(false, 1, 30);
  l.t.step();
  EXPECT_FALSE(l.timeMenu.activeSelf());
  l.park(true);
  // Far longer than the configured 1:30, so a limit that was applied in spite of timeLimit being
  // off would show the failed menu.
  l.seconds(120);
  ASSERT_TRUE(l.m.FinisheD);
  EXPECT_FALSE(l.failedMenu.activeSelf());
  EXPECT_FALSE(l.t.store().hasKey("Minutes0"));
  EXPECT_FALSE(l.t.store().hasKey("Seconds0"));
  // Neither a best nor a current time: the clock never ran.
  EXPECT_FALSE(l.best.gameObject().activeSelf());
  EXPECT_FALSE(l.current.gameObject().activeSelf());
}

TEST(ParkingManager, TimeLimitRunsOutAndFailsTheLevel) {
  struct Case {
    float minutes, seconds, lasts;
  } cases[] = {{0, 59, 59}, {2, 0, 120}, {1, 59, 119}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lasts);
    Level l(true, c.minutes, c.seconds);
    l.t.step();
    EXPECT_TRUE(l.timeMenu.activeSelf());
    // Together with the first step this leaves half a second on the clock: shown as "00:00", but
    // not yet failed. The next second goes past the end.
    l.seconds(c.lasts - 0.75f);
    EXPECT_FALSE(l.failedMenu.activeSelf());
    EXPECT_EQ(l.clock.text, "00:00");  // under a second left
    l.seconds(1);
    EXPECT_TRUE(l.failedMenu.activeSelf());
    EXPECT_EQ(l.clock.text, "00:00");
    EXPECT_EQ(l.key("TotalFailed"), 1);
    EXPECT_FALSE(l.controls.activeSelf());
    EXPECT_TRUE(l.body.isKinematic());
    EXPECT_FALSE(l.m.enabled());
    EXPECT_EQ(l.result()->clip, l.lost);
    // The manager is disabled after failing, so further time must not count a second failure.
    l.seconds(5);
    EXPECT_EQ(l.key("TotalFailed"), 1);
  }
}

TEST(ParkingManager, AMinuteOfTheLimitLastsSixtySeconds) {
  // After the first step 60.25 s are left and after the second exactly 60, both shown as "01:00".
  // The third leaves 59.75, or "00:59". Another 59.5 s leave a quarter second, which the last step
  // uses up.
  Level l(true, 1, 0.5f);
  l.t.step();
  EXPECT_EQ(l.clock.text, "01:00");
  l.t.step();
  EXPECT_EQ(l.clock.text, "01:00");
  l.t.step();
  EXPECT_EQ(l.clock.text, "00:59");
  l.seconds(59.5f);
  EXPECT_FALSE(l.failedMenu.activeSelf());
  l.t.step();
  EXPECT_TRUE(l.failedMenu.activeSelf());
}

TEST(ParkingManager, TimingOutWhileParkedCancelsTheFinish) {
  // The 3 s limit ends before the four-second wait can. Eight seconds would be enough for the
  // finish if the count went on after the failure.
  Level l(true, 0, 3);
  l.t.step();
  l.park(true);
  l.seconds(8);
  EXPECT_TRUE(l.failedMenu.activeSelf());
  EXPECT_FALSE(l.finishMenu.activeSelf());
  EXPECT_FALSE(l.m.FinisheD);
  EXPECT_EQ(l.key("TotalPassed"), 0);
  EXPECT_EQ(l.key("TotalFailed"), 1);
  EXPECT_FALSE(l.t.store().hasKey("Star0"));
}

}  // namespace
}  // namespace bus
