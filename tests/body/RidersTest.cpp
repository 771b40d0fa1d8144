// Riders at the stops: boarding through the front door, getting off through the rear one and
// paying, the count aboard and the fare on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body/BusRide.h"
#include "body/StopRiders.h"
#include "body/animvehicle.h"
#include "body/passanger.h"
#include "platform/physics/BoxCollider.h"
#include "platform/widgets/Text.h"
#include "support/TestScene.h"

namespace bus {
namespace {

constexpr int kFare = 250;

// A bus standing in a bay at the origin, facing +z; the shelter's riders 4 m to its right.
struct Stop {
  // Declared first because the members below are created through it during initialisation.
  test::TestScene t;
  animvehicle& panel = t.object("Panel").addComponent<animvehicle>();
  Text& count = t.object("Aboard").addComponent<Text>();
  Text& fare = t.object("Fare").addComponent<Text>();
  BusRide& ride = t.object("Ride").addComponent<BusRide>();
  GameObject& stopObject = t.object("Stop");
  passanger& stop = stopObject.addComponent<passanger>();
  StopRiders& riders = stopObject.addComponent<StopRiders>();
  BoxCollider& busBox = t.object("Bus").addComponent<BoxCollider>();
  BoxCollider& carBox = t.object("Car").addComponent<BoxCollider>();
  std::vector<GameObject*> figures;

  Stop() {
    busBox.gameObject().setTag("Player");
    carBox.gameObject().setTag("Traffic");
    ride.aboardText = count;
    ride.fareText = fare;
    // Kept shorter than the 3 s that the fare test waits at its end, so the text has gone by then.
    ride.fareSeconds = 2;
    stop.anim = panel;
    riders.ride = ride;
    riders.fare = kFare;
    for (int i = 0; i < 4; ++i) {
      GameObject& f = t.object("Rider" + std::to_string(i), &stopObject);
      // The figures stand in a row at z = -1.5, -0.5, 0.5 and 1.5. Later tests compare against
      // these exact places to tell whether a rider has moved or come back.
      f.transform().setPosition({4, 1, -1.5f + static_cast<float>(i)});
      riders.riders.push_back(f);
      figures.push_back(&f);
    }
  }
  /// Starts the scene with riders boarding here (or getting off) and `aboard` already on the bus.
  void begin(bool boarding, int aboard = 0) {
    // Both values are set before the first frame, so the stop and the ride start up with them:
    // figures show at once at a boarding stop and stay hidden at the other kind.
    stop._pass = boarding;
    ride.aboard = aboard;
    t.step();
  }
  // Calls the zone handler directly, without physics. Only StopRiders is told, not the passanger
  // beside it, so the door is whatever is written here and is not toggled by the stop.
  void arrive(bool doorOpen = true) {
    panel._door = doorOpen;
    riders.onZoneEnter(busBox);
  }
  // Turns seconds into frames at 60 a second, dropping any fraction: 1.5 s is 90 frames.
  void seconds(float s) { t.step(static_cast<int>(s * 60)); }
  int shownFigures() const {
    int n = 0;
    for (GameObject* f : figures) n += f->activeSelf() ? 1 : 0;
    return n;
  }
  // Reads the stored money rather than the ride's own total, so the tests see that fares are
  // really paid in.
  int balance() { return t.store().getInt("rp"); }
};

TEST(Riders, WaitingRidersWalkToTheFrontDoorOneByOneAndBoard) {
  Stop s;
  s.begin(true);
  EXPECT_EQ(s.shownFigures(), 4);
  EXPECT_EQ(s.count.text, "0");
  s.seconds(3);
  EXPECT_EQ(s.figures[0]->transform().position(), (Vec3{4, 1, -1.5f})) << "nobody moves for a bus that is not there";

  s.arrive();
  s.seconds(1.5f);
  // The first is on the way, not there yet; the last still waits.
  Vec3 first = s.figures[0]->transform().position();
  EXPECT_TRUE(s.figures[0]->activeSelf());
  EXPECT_LT(first.x, 4);
  EXPECT_GT(first.x, s.riders.frontDoor.x);
  EXPECT_EQ(s.figures[3]->transform().position(), (Vec3{4, 1, 1.5f}));
  EXPECT_EQ(s.ride.aboard, 0);

  s.seconds(10);
  EXPECT_EQ(s.shownFigures(), 0);
  EXPECT_EQ(s.ride.aboard, 4);
  EXPECT_EQ(s.count.text, "4");
  EXPECT_EQ(s.balance(), 0) << "they pay as they leave";
  EXPECT_FALSE(s.fare.gameObject().activeSelf());
}

TEST(Riders, RidersWaitForTheDoorAndGoBackWhenItShuts) {
  Stop s;
  s.begin(true);
  s.arrive(false);
  s.seconds(3);
  EXPECT_EQ(s.figures[0]->transform().position(), (Vec3{4, 1, -1.5f})) << "the door is shut";
  s.panel._door = true;
  s.seconds(1.5f);
  EXPECT_LT(s.figures[0]->transform().position().x, 3.5f);
  // Shut while the first rider is on the way. He must turn back and end exactly where he started,
  // without being counted aboard.
  s.panel._door = false;
  s.seconds(4);
  EXPECT_EQ(s.figures[0]->transform().position(), (Vec3{4, 1, -1.5f})) << "back at the shelter";
  EXPECT_EQ(s.ride.aboard, 0);
  EXPECT_EQ(s.shownFigures(), 4);
}

TEST(Riders, AFullBusLeavesTheRestWaiting) {
  Stop s;
  // With 4 of the 6 seats taken, two riders board and two of the four figures are left at the
  // shelter.
  s.ride.seats = 6;
  s.begin(true, 4);
  s.arrive();
  s.seconds(15);
  EXPECT_EQ(s.ride.aboard, 6);
  EXPECT_EQ(s.shownFigures(), 2);
}

TEST(Riders, ThoseAboardStepOutOfTheRearDoorAndPayTheirFare) {
  struct Case {
    int aboard;
    // The text shows the sum for the visit, not the last fare: 3 * 250 = 750 and 6 * 250 = 1500.
    const char* shown;
  } cases[] = {{3, "+Rp. 750"}, {6, "+Rp. 1500"}};  // more riders than figures still all pay
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aboard);
    Stop f;
    f.t.store().setInt("rp", 100);
    f.begin(false, c.aboard);
    EXPECT_EQ(f.shownFigures(), 0);
    f.arrive();
    f.seconds(0.5f);
    EXPECT_EQ(f.balance(), 100) << "a moment for the bus to stand";
    // That makes 0.9 s since arrival, time for one rider only: the balance goes from 100 to 350,
    // and one figure shows.
    f.seconds(0.4f);
    // The first is out at the rear door and has paid.
    EXPECT_EQ(f.balance(), 100 + kFare);
    EXPECT_EQ(f.fare.text, "+Rp. 250");
    EXPECT_TRUE(f.fare.gameObject().activeSelf());
    EXPECT_EQ(f.shownFigures(), 1);
    EXPECT_NEAR(f.figures[0]->transform().position().z, f.riders.rearDoor.z, 0.1f);
    f.seconds(5);
    // With six aboard this is 100 + 1500 = 1600, while earned leaves out the 100 that was there
    // before.
    EXPECT_EQ(f.balance(), 100 + kFare * c.aboard);
    EXPECT_EQ(f.ride.earned, kFare * c.aboard);
    EXPECT_EQ(f.fare.text, c.shown);
    EXPECT_EQ(f.ride.aboard, 0);
    EXPECT_EQ(f.count.text, "0");
    f.seconds(3);
    EXPECT_FALSE(f.fare.gameObject().activeSelf()) << "the fare goes from the screen";
    // There are only four figures, so six riders still show as four.
    EXPECT_EQ(f.shownFigures(), std::min(c.aboard, 4));
    EXPECT_EQ(f.figures[0]->transform().position(), (Vec3{4, 1, -1.5f})) << "they walk to the shelter";
  }
}

TEST(Riders, NobodyAboardPaysNothing) {
  Stop s;
  s.t.store().setInt("rp", 100);
  s.begin(false);
  s.arrive();
  s.seconds(5);
  EXPECT_EQ(s.balance(), 100);
  EXPECT_FALSE(s.fare.gameObject().activeSelf());
  EXPECT_EQ(s.shownFigures(), 0);
}

TEST(Riders, NewRidersWaitAWhileAfterTheBusHasGone) {
  Stop s;
  // Set before the scene starts; the checks at 29 s and 31 s after the bus leaves lie on either
  // side of it.
  s.riders.refillSeconds = 30;
  s.begin(true);
  s.arrive();
  s.seconds(12);
  ASSERT_EQ(s.ride.aboard, 4);
  // Longer than refillSeconds on purpose: the wait counts from the bus leaving the zone, not from
  // the last rider boarding.
  s.seconds(40);
  EXPECT_EQ(s.shownFigures(), 0) << "not while the bus stands there";
  s.riders.onZoneExit(s.busBox);
  s.seconds(29);
  EXPECT_EQ(s.shownFigures(), 0);
  s.seconds(2);
  EXPECT_EQ(s.shownFigures(), 4);
  EXPECT_EQ(s.figures[2]->transform().position(), (Vec3{4, 1, 0.5f}));
}

TEST(Riders, OnlyThePlayersBusTakesRiders) {
  Stop s;
  s.begin(true);
  // The door is opened by hand, so that the tag of the entering box is the only thing left to keep
  // the riders back.
  s.panel._door = true;
  s.riders.onZoneEnter(s.carBox);
  s.seconds(10);
  EXPECT_EQ(s.shownFigures(), 4);
  EXPECT_EQ(s.ride.aboard, 0);
}

TEST(Riders, AStopWithoutARideOrFiguresDoesNothing) {
  Stop s;
  // Cleared before the first frame. The riders stay at the shelter even though a bus with an open
  // door has arrived.
  s.riders.ride = nullptr;
  s.begin(true);
  s.arrive();
  s.seconds(10);
  EXPECT_EQ(s.shownFigures(), 4);
  // This one has no ride, no figures and no passanger on its object, and must still accept a bus
  // and run its frames.
  auto& bare = s.t.object("Bare").addComponent<StopRiders>();
  s.t.step();
  bare.onZoneEnter(s.busBox);
  s.seconds(3);
  EXPECT_EQ(s.ride.aboard, 0);
}

}  // namespace
}  // namespace bus
