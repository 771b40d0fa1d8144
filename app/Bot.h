#pragma once
// Bot: a player that acts only through the input stream, as a person at the screen would: it
// presses, holds and types on the widgets it can see, and steers the bus on the touch arrows toward
// points along the road. It reads the scene the way a player's eyes read the screen (what is shown,
// where the bus is, the dashboard's speed, the sun's clock). The runtime's input feed calls act()
// once before each frame.

#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace bus {
class GameObject;
class VehicleController2017;
class DayNightCycle;
}  // namespace bus

namespace bus::engine {
class Runtime;
}

namespace bus::app {

class Bot {
 public:
  /// One goal of the session, and whether the bot reached it.
  struct Stage {
    std::string name;
    bool reached = false;
    /// The scene lacks what the goal needs; not held against the bot.
    bool skipped = false;
    std::string note;
  };
  /// Money earned in one kind of play, and the time played at it.
  struct Earning {
    int rupiah = 0;
    float seconds = 0;
    float perMinute() const { return seconds > 0 ? rupiah * 60.0f / seconds : 0; }
  };
  struct Options {
    /// Parking levels to play from the garage's level list, in order.
    std::vector<int> levels{0, 1, 2, 3, 4, 5};
    /// Drive until the sun's clock has gone round one whole day.
    bool wholeDay = true;
    /// Drives on round the loop once the drive's goals are reached, instead of leaving for the garage.
    bool keepDriving = false;
    /// Gives up a stage that takes longer than this, in seconds of game time.
    float stageSeconds = 900;
    /// Parking levels played again, at most, when the second bus is still out of reach.
    int extraLevels = 4;
  };

  /// `say` gets each line of the timeline as it happens.
  Bot(Options options, std::function<void(const std::string&)> say);

  /// Looks at the scene and writes this frame's input.
  void act(engine::Runtime& rt);
  /// Every stage reached, or one given up for good.
  bool finished() const { return finished_; }
  const std::vector<Stage>& stages() const { return stages_; }
  /// Fares on the town route, and rewards of the parking levels.
  const Earning& route() const { return routeEarned_; }
  const Earning& parking() const { return parkingEarned_; }

 private:
  struct Waypoint {
    Vec3 at;
    /// Cruising speed toward it, mph as the dashboard shows it.
    float mph = 22;
  };
  enum class CouplePhase { Approach, Backing, Pulling, Done };

  void profile(engine::Runtime& rt);
  void garage(engine::Runtime& rt);
  /// Back from the parking levels: the second bus, if what was earned pays for it.
  void buySecondBus(engine::Runtime& rt);
  void drive(engine::Runtime& rt);
  /// Notes each phase of the day and when a whole day has gone round.
  void followTheDay(engine::Runtime& rt, const DayNightCycle& sun);
  /// True while the fuel station's panel or a stop has the bus.
  bool refuel(engine::Runtime& rt);
  bool serveStop(engine::Runtime& rt, Vec3 at);
  void followTheLoop(engine::Runtime& rt, const GameObject& bus, Vec3 at, float speed);
  void park(engine::Runtime& rt);
  /// The way into the bay of the lot under `base`: through its gates, and round it when it is
  /// entered tail first.
  void planBay(engine::Runtime& rt, const std::string& base, const GameObject& bay);
  void alongTheBay(engine::Runtime& rt, const VehicleController2017& car, const GameObject& bay);
  void leaveTheLot(engine::Runtime& rt, int level, const std::string& name);
  /// Backs onto the lot's trailer, if it has one: true once the trailer hangs on the bus.
  bool couple(engine::Runtime& rt, VehicleController2017& car);
  void approachHitch(engine::Runtime& rt, const VehicleController2017& car, Vec3 hitch, Vec3 axis, Vec3 side);
  /// Wheel straight, off the gas, on the brake: true once the bus stands.
  bool halt(engine::Runtime& rt, const VehicleController2017& car);
  void enterCouplePhase(engine::Runtime& rt, CouplePhase phase);
  /// Forward toward `aim`, or backward with the tail on the line through `centre` along `axis`.
  void steerAt(engine::Runtime& rt, const VehicleController2017& car, Vec3 aim, float mph);
  void backAlong(engine::Runtime& rt, const VehicleController2017& car, Vec3 centre, Vec3 axis, float mph);

  /// The waypoints round the loop, from the road's pieces, the stops and the fuel station's lane.
  void planRoute(engine::Runtime& rt, Vec3 at);
  /// Holds the gas and steers toward `target`, easing off above `mph`; false without a bus.
  bool steerToward(engine::Runtime& rt, Vec3 target, float mph);
  void setGas(engine::Runtime& rt, bool down);
  void setBrake(engine::Runtime& rt, bool down);
  void setSteer(engine::Runtime& rt, int direction);
  void releaseAll(engine::Runtime& rt);

  void press(engine::Runtime& rt, const std::string& path);
  void hold(engine::Runtime& rt, const std::string& path, bool down);
  /// Taps the controls back on the screen that still hold a finger lifted while they were gone.
  void freeStranded(engine::Runtime& rt);
  /// The object is on the screen: active, and its canvas drawn.
  bool shown(engine::Runtime& rt, const std::string& path) const;
  /// A purchase: the press, with the money before, and the line once the next frame shows after.
  void buy(engine::Runtime& rt, const std::string& path, const std::string& what, const std::string& goal);
  void settlePurchase(engine::Runtime& rt);

  Stage& stage(const std::string& name);
  void reach(const std::string& name, const std::string& note = "");
  void say(engine::Runtime& rt, const std::string& line);
  /// Seconds of game time in the current step.
  float waited(engine::Runtime& rt) const;
  void next(engine::Runtime& rt);

  Options options_;
  std::function<void(const std::string&)> say_;
  std::vector<Stage> stages_;
  bool finished_ = false;

  std::string scene_;
  int step_ = 0;
  float stepStart_ = 0;
  float sceneStart_ = 0;
  int sceneMoney_ = 0;
  Earning routeEarned_, parkingEarned_;

  // What the fingers hold.
  bool gas_ = false, brake_ = false;
  int steer_ = 0;
  /// Controls let go of while off the screen, which the game still holds.
  std::vector<std::string> stranded_;

  // A press of a buy button waiting for the next frame to show the money after.
  std::string buying_, buyingGoal_;
  int moneyBefore_ = 0;
  int buyFrame_ = -1;

  // The drive.
  std::vector<Waypoint> route_;
  std::size_t waypoint_ = 0;
  int laps_ = 1;
  /// Where a zone takes the bus and the controls go: the stops and the pumps.
  std::vector<Vec3> holds_;
  int stopsServed_ = 0;
  std::vector<bool> stopDone_;
  int atStop_ = -1;
  /// Riders aboard and the money as the bus came into the stop.
  int aboardAtStop_ = 0, moneyAtStop_ = 0;
  int refuels_ = 0;
  int startDay_ = -1;
  int lastPhase_ = -1;
  bool sawNight_ = false;
  bool dayDone_ = false;
  bool drove_ = false;

  // The parking levels.
  std::size_t level_ = 0;
  int extraLevels_ = 0;
  int levelsParked_ = 0;
  std::vector<Vec3> parkPath_;
  std::size_t parkWaypoint_ = 0;
  bool parked_ = false;
  enum class ParkPhase { In, Settling, Out };
  ParkPhase parkPhase_ = ParkPhase::In;
  float parkPhaseStart_ = 0;
  int parkTries_ = 0;
  bool tailFirst_ = false;
  CouplePhase couplePhase_ = CouplePhase::Approach;
  std::vector<Vec3> hitchPath_;
  std::size_t hitchWaypoint_ = 0;
};

}  // namespace bus::app
