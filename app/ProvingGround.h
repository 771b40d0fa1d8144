#pragma once
// The proving ground: a bus model, spawned as the game spawns it (its prefab, its upgrades applied
// by its own UpgradeLoader from the stored levels), driven headless through the standard manoeuvres
// on flat ground and on slopes. Speeds are in km/h, distances in metres, angles in degrees.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bus::app {

struct UpgradeLevels {
  int engine = 0, speed = 0, brake = 0;
};

/// A stop from 60 km/h.
struct StopFigures {
  float distance = 0;  // from the press to standstill
  float mfdd = 0;      // mean fully developed deceleration between 80 % and 10 % of the start speed, m/s²
  float peakSlip = 0;  // largest grip used by a braked wheel along its rolling direction; above 1 it slides
  bool locked() const { return peakSlip > 1; }
};

/// Full lock held at a steady speed.
struct CornerFigures {
  float entry = 0;    // speed as the wheel goes to full lock
  float lateral = 0;  // largest steady lateral acceleration, m/s²
  float roll = 0;     // body roll at that moment
  bool wheelLifted = false;
  bool rolledOver = false;
  float rollPerG() const { return lateral > 0 ? roll / (lateral / 9.81f) : 0; }
};

/// Full gas from standstill up a slope, after the BRAKE button held the bus there.
struct HillStart {
  std::optional<float> to10;  // seconds to 10 km/h uphill; empty when never reached
  float rollback = 0;         // furthest it ran back after the release, m
};

struct ProvingFigures {
  /// What the bus is: the length of its body, its mass, the distance between its axles.
  float length = 0, mass = 0, wheelbase = 0;
  std::optional<float> to50, to80;  // seconds from standstill; empty when never reached
  float topSpeed = 0, topSpeedShown = 0;
  float power = 0;  // most power at the driven wheels on the way to top speed, kW
  int gears = 0, gearsUsed = 0;  // forward gears the bus has, and those used on the way to top speed
  float shiftsPerMinute = 0;     // gear changes a minute with the gas held at top speed
  HillStart hill12;
  float steepestStart = 0;  // the steepest slope, %, on which a full-gas start reaches 5 km/h within 15 s
  StopFigures brakeButton, brakeLate, reversePedal, liftOff;
  float turningCircle = 0;  // kerb to kerb: the outer front tyre's path at walking pace
  CornerFigures at30, at50;
  float coastDown = 0;  // m/s² at 50 km/h with no pedal
  bool holdsFacingUp = false, holdsFacingDown = false;
};

struct ProvingSetup {
  std::filesystem::path sceneFolder;
  int bus = 0;
  UpgradeLevels levels;
  /// When set, each run's trace is written there as CSV.
  std::optional<std::filesystem::path> csvFolder;
};

/// Runs every manoeuvre; an empty result when the bus cannot be spawned (`error` says why).
std::optional<ProvingFigures> runProvingGround(const ProvingSetup& setup, std::string& error);

void printProvingTable(std::ostream& out, const ProvingSetup& setup, const ProvingFigures& f);

/// What of `f` lies outside the ranges a bus is tuned to, each named; empty when all are in range.
std::vector<std::string> outOfRange(const ProvingFigures& f);

/// One line a bus at one upgrade level, every figure in a column, for `--all`.
void printProvingHeader(std::ostream& out);
void printProvingLine(std::ostream& out, const ProvingSetup& setup, const ProvingFigures& f);

/// The bus models the scene folder holds (prefabs/Bus0.json, Bus1.json, … without gaps).
int busModelCount(const std::filesystem::path& sceneFolder);

/// `busgame proving-ground [--bus N] [--levels E,S,B] [--all] [--csv DIR]`; `args` are the words after it.
int provingGroundCommand(const std::filesystem::path& sceneFolder, const std::vector<std::string>& args);

}  // namespace bus::app
