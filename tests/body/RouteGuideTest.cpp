// The guide on the screen: arrows toward the next stop and the fuel station, and how far they are.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "body/RouteGuide.h"
#include "platform/widgets/Text.h"
#include "support/TestScene.h"

namespace bus {
namespace {

struct Guide {
  test::TestScene t;
  GameObject& bus = t.object("Bus");
  RouteGuide& guide = t.object("Guide").addComponent<RouteGuide>();
  GameObject& stopArrow = t.object("StopArrow");
  GameObject& fuelArrow = t.object("FuelArrow");
  Text& stopName = t.object("StopName").addComponent<Text>();
  Text& stopDistance = t.object("StopDistance").addComponent<Text>();
  Text& fuelName = t.object("FuelName").addComponent<Text>();
  Text& fuelDistance = t.object("FuelDistance").addComponent<Text>();

  Guide() {
    bus.setTag("Player");
    guide.stopArrow = stopArrow;
    guide.fuelArrow = fuelArrow;
    guide.stopText = stopName;
    guide.stopDistance = stopDistance;
    guide.fuelText = fuelName;
    guide.fuelDistance = fuelDistance;
  }
  GameObject& place(const std::string& name, Vec3 at) {
    GameObject& o = t.object(name);
    o.transform().setPosition(at);
    return o;
  }
  /// The arrow's turn on the screen, degrees anticlockwise in (-180, 180].
  static float turn(const GameObject& arrow) {
    float z = arrow.transform().localEulerAngles().z;
    z = std::fmod(z, 360.0f);
    if (z > 180) z -= 360;
    if (z <= -180) z += 360;
    return z;
  }
};

TEST(RouteGuide, DistancesReadInMetresThenKilometres) {
  struct Case {
    float metres;
    const char* text;
  } cases[] = {{0, "0 m"},         {44, "40 m"},         {45, "50 m"},        {994, "990 m"},
               {995, "1.0 km"},    {1234, "1.2 km"},     {12960, "13.0 km"},  {-3, "0 m"},
               {NAN, "0 m"}};
  for (const Case& c : cases) EXPECT_EQ(routeDistanceText(c.metres), c.text) << c.metres;
}

TEST(RouteGuide, ArrowsTurnFromTheBusHeadingTowardTheirTargets) {
  // The bus faces +z; the arrows point up the screen for straight ahead, and turn the way to go.
  struct Case {
    Vec3 target;
    float busYaw;
    float turn;
  } cases[] = {{{0, 0, 100}, 0, 0},   {{100, 0, 0}, 0, -90}, {{-100, 0, 0}, 0, 90},
               {{0, 0, -100}, 0, 180}, {{100, 0, 0}, 90, 0},  {{0, 0, 100}, 90, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.x << ", " << c.target.z << " yaw " << c.busYaw);
    Guide g;
    g.bus.transform().setEulerAngles({0, c.busYaw, 0});
    g.guide.stops = {g.place("Stop", c.target)};
    g.guide.fuel = g.place("Pumps", c.target);
    g.t.step();
    EXPECT_NEAR(Guide::turn(g.stopArrow), c.turn, 0.01f);
    EXPECT_NEAR(Guide::turn(g.fuelArrow), c.turn, 0.01f);
    EXPECT_EQ(g.stopName.text, "STOP 1");
    EXPECT_EQ(g.stopDistance.text, "100 m");
    EXPECT_EQ(g.fuelName.text, "SPBU");
  }
}

TEST(RouteGuide, AlongTheRoadItPointsTheWayTheRoadGoesAndCountsItsLength) {
  // A road 200 m north, then 300 m east; the stop stands beside its far end.
  Guide g;
  for (int i = 0; i <= 20; ++i) g.guide.path.push_back({0, 0, 10.0f * static_cast<float>(i)});
  for (int i = 1; i <= 30; ++i) g.guide.path.push_back({10.0f * static_cast<float>(i), 0, 200});
  g.guide.stops = {g.place("Stop", {300, 0, 204})};
  g.t.step();
  EXPECT_NEAR(Guide::turn(g.stopArrow), 0, 0.01f) << "up the road, not across the town";
  EXPECT_EQ(g.stopDistance.text, "500 m");
  // Round the corner, the arrow turns east with the road.
  g.bus.transform().setPosition({0, 0, 190});
  g.t.step();
  EXPECT_LT(Guide::turn(g.stopArrow), -45);
  EXPECT_EQ(g.stopDistance.text, "310 m");
  // Off the road beside it, or facing back along the road short of it: there, not once more round
  // the loop.
  g.bus.transform().setPosition({300, 0, 260});
  g.t.step();
  EXPECT_EQ(g.stopDistance.text, "60 m");
  g.bus.transform().setPosition({250, 0, 200});
  g.bus.transform().setEulerAngles({0, -90, 0});
  g.t.step();
  EXPECT_EQ(g.stopDistance.text, "50 m");
  EXPECT_NEAR(std::fabs(Guide::turn(g.stopArrow)), 180, 0.01f) << "facing the wrong way: turn round";
  g.bus.transform().setEulerAngles({0, 0, 0});
  // Close by, it points at the stop itself.
  g.bus.transform().setPosition({280, 0, 200});
  g.bus.transform().setEulerAngles({0, 90, 0});
  g.t.step();
  EXPECT_NEAR(Guide::turn(g.stopArrow), 11.3f, 0.1f) << "a little to the left";
  EXPECT_EQ(g.stopDistance.text, "20 m");
}

TEST(RouteGuide, AStopReachedHandsOnToTheNextAndRoundAgain) {
  Guide g;
  g.guide.stops = {g.place("A", {0, 0, 100}), nullptr, g.place("C", {0, 0, 300})};
  g.t.step();
  EXPECT_EQ(g.stopName.text, "STOP 1");
  g.bus.transform().setPosition({0, 0, 95});
  g.t.step();
  EXPECT_EQ(g.stopName.text, "STOP 3") << "a missing stop is passed over";
  EXPECT_EQ(g.stopDistance.text, "210 m");
  g.bus.transform().setPosition({0, 0, 299});
  g.t.step();
  EXPECT_EQ(g.stopName.text, "STOP 1");
  EXPECT_EQ(g.guide.next, 0);
}

TEST(RouteGuide, WithoutABusOrTargetsNothingMoves) {
  Guide g;
  g.bus.setTag("Untagged");
  g.guide.stops = {g.place("A", {100, 0, 0})};
  g.t.step();
  EXPECT_EQ(g.stopName.text, "");
  g.bus.setTag("Player");
  g.guide.stops.clear();
  g.guide.next = 7;
  g.t.step();
  EXPECT_EQ(g.stopName.text, "");
  EXPECT_EQ(g.fuelName.text, "");
}

}  // namespace
}  // namespace bus
