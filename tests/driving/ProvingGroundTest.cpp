/*
 * Measures the shipped buses on the proving ground and holds the figures against fixed limits. One
 * test checks each bus alone, new and fully upgraded, against a table of ranges and then checks
 * that upgrades help. The other compares the four new buses with one another and with the garage's
 * cards. Both get their numbers from measure(), which runs the proving ground on the shipped
 * scenes folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/ProvingGround.h"
#include "platform/ReflectJson.h"

namespace bus {
namespace {

using app::ProvingFigures;

/// The highest level the garage's upgrade shop sells.
constexpr int kTopLevel = 10;

// The one level goes to all three upgrades, so 0 is a new bus and 10 a fully upgraded one.
app::ProvingSetup setup(int bus, int level) {
  app::ProvingSetup s;
  s.sceneFolder = std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
  s.bus = bus;
  s.levels = {level, level, level};
  return s;
}

// A failed run is recorded with its error text and yields default figures, so the test carries on
// instead of stopping here.
ProvingFigures measure(int bus, int level) {
  std::string error;
  auto f = app::runProvingGround(setup(bus, level), error);
  EXPECT_TRUE(f) << error;
  return f.value_or(ProvingFigures{});
}

// What published figures for city buses and coaches allow, for every shipped bus, new and fully
// upgraded.
TEST(ProvingGround, EveryBusNewAndFullyUpgradedDrivesLikeABus) {
  // One row of the table: a figure and its limits, both inclusive. Equal limits demand an exact
  // value, as with the unused gears, where 0 to 0 means every forward gear was used.
  struct Range {
    const char* what;
    std::function<float(const ProvingFigures&)> value;
    float low, high;
  };
  // A time that was never reached becomes 1e9 and so breaks its upper limit. The late stop is
  // allowed 4.2 m more than the prompt one, because 60 km/h is 16.7 m/s and a quarter second of it
  // covers about 4.2 m.
  const Range ranges[] = {
      {"0-50 km/h, s", [](auto& f) { return f.to50.value_or(1e9f); }, 12, 20},
      {"top speed, km/h", [](auto& f) { return f.topSpeed; }, 70, 100},
      {"forward gears not used on the way to top speed", [](auto& f) { return f.gears - f.gearsUsed; }, 0, 0},
      {"gear changes a minute with the gas held at top speed", [](auto& f) { return f.shiftsPerMinute; }, 0, 1},
      {"full gas up 12 %, s to 10 km/h", [](auto& f) { return f.hill12.to10.value_or(1e9f); }, 0, 15},
      {"roll-back after BRAKE lets go on 12 %, m", [](auto& f) { return f.hill12.rollback; }, 0, 0.5f},
      {"steepest slope started, %", [](auto& f) { return f.steepestStart; }, 12, 100},
      {"BRAKE stop from 60 km/h, m", [](auto& f) { return f.brakeButton.distance; }, 10, 36.7f},
      {"BRAKE mean fully developed deceleration, m/s²", [](auto& f) { return f.brakeButton.mfdd; }, 5.5f,
       9.81f},
      {"BRAKE grip used by a braked wheel", [](auto& f) { return f.brakeButton.peakSlip; }, 0, 1},
      {"BRAKE a quarter second late, m", [](auto& f) { return f.brakeLate.distance; }, 10, 36.7f + 4.2f},
      {"turning circle kerb to kerb, m", [](auto& f) { return f.turningCircle; }, 15, 26},
      {"roll at full lock, 30 km/h, °/g", [](auto& f) { return f.at30.rollPerG(); }, 3, 10},
      {"roll at full lock, 50 km/h, °/g", [](auto& f) { return f.at50.rollPerG(); }, 3, 10},
      {"lateral acceleration at full lock, 50 km/h, m/s²", [](auto& f) { return f.at50.lateral; }, 4, 8},
      {"speed into the full lock at 50 km/h", [](auto& f) { return f.at50.entry; }, 48, 52},
  };
  int buses = app::busModelCount(std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes");
  // With no buses found the loop would check nothing and the test would pass.
  ASSERT_GE(buses, 1);
  for (int bus = 0; bus < buses; ++bus) {
    ProvingFigures base = measure(bus, 0), top = measure(bus, kTopLevel);
    for (auto [level, f] : {std::pair{0, base}, std::pair{kTopLevel, top}}) {
      SCOPED_TRACE("bus " + std::to_string(bus) + " at level " + std::to_string(level));
      for (const Range& r : ranges) {
        float v = r.value(f);
        EXPECT_GE(v, r.low) << r.what;
        EXPECT_LE(v, r.high) << r.what;
      }
      EXPECT_FALSE(f.at50.rolledOver);
      // Lifting a wheel is ruled out at 30 km/h, while at 50 km/h the bus only has to stay
      // upright.
      EXPECT_FALSE(f.at30.wheelLifted);
      EXPECT_TRUE(f.holdsFacingUp);
      EXPECT_TRUE(f.holdsFacingDown);
      // The dashboard reads m/s × 4.0 as km/h.
      EXPECT_NEAR(f.topSpeedShown, f.topSpeed / 3.6f * 4.0f, 0.5f);
      // The proving ground's own range check has to agree with the table and report nothing.
      EXPECT_TRUE(app::outOfRange(f).empty());
    }
    SCOPED_TRACE("bus " + std::to_string(bus));
    // Upgrades must show clearly in top speed: a bus that does 80 km/h new has to pass 90.
    EXPECT_GT(top.topSpeed, base.topSpeed + 10);
    EXPECT_LT(*top.to50, *base.to50);
    EXPECT_GT(top.brakeButton.mfdd, base.brakeButton.mfdd);
    if (bus == 0) {
      EXPECT_GE(base.steepestStart, 20) << "the first bus starts on the steepest streets";
    }
  }
}

// A buyer chooses between a midi bus, a city bus, an intercity coach and a heavy tourer: each dearer
// bus is stronger, and each is the one of its kind.
TEST(ProvingGround, TheFourBusesAreFourClassesOfBus) {
  ProvingFigures midi = measure(0, 0), city = measure(1, 0), coach = measure(2, 0), tourer = measure(3, 0);
  // Ordered from cheapest to dearest, so each bus can be compared with the one before it.
  const ProvingFigures* all[] = {&midi, &city, &coach, &tourer};
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE("bus " + std::to_string(i));
    // At least a tenth stronger than the bus before: after 200, the next needs more than 220.
    EXPECT_GT(all[i]->power, all[i - 1]->power * 1.1f);
    EXPECT_GT(all[i]->mass, all[i - 1]->mass);
    // Length is compared with the midi and not the previous bus, because the tourer is dearer than
    // the coach yet shorter.
    EXPECT_GT(all[i]->length, midi.length + 1.5f);
  }
  EXPECT_LT(midi.length, 10.5f);
  EXPECT_NEAR(city.length, 12, 0.3f);
  for (const ProvingFigures* other : {&city, &coach, &tourer})
    EXPECT_LT(midi.turningCircle, other->turningCircle - 2) << "the midi turns tightest";
  for (const ProvingFigures* other : {&midi, &city, &tourer}) {
    EXPECT_GT(coach.length, other->length) << "the coach is the longest";
    EXPECT_GT(coach.turningCircle, other->turningCircle) << "and turns widest";
    EXPECT_GT(coach.topSpeed, other->topSpeed) << "and is the fastest";
  }
  EXPECT_GT(tourer.mass, 15000) << "the tourer is the heavy one";

  // The garage's card of each bus shows what the proving ground measures of it new.
  std::ifstream file(std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes/Garage.json");
  Json garage = Json::parse(file, nullptr, false);
  Json card;
  for (const Json& o : garage["objects"])
    if (o.contains("components"))
      for (const Json& c : o["components"])
        if (c.contains("BusFigures")) card = c["BusFigures"];
  // The search leaves card null when no object carries the component, and the lookups below need
  // an object.
  ASSERT_TRUE(card.is_object()) << "no BusFigures in the garage";
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE("garage card of bus " + std::to_string(i));
    const ProvingFigures& f = *all[i];
    // The margins leave room for rounding on the card: a length of 11.96 m may be shown as 12.0,
    // and 92.4 km/h as 92. A list with too few entries makes at() throw, which fails the test.
    EXPECT_NEAR(card.at("lengths").at(i).get<float>(), f.length, 0.05f);
    EXPECT_NEAR(card.at("topSpeeds").at(i).get<float>(), f.topSpeed, 0.5f);
    EXPECT_NEAR(card.at("powers").at(i).get<float>(), f.power, 1.0f);
    EXPECT_NEAR(card.at("turningCircles").at(i).get<float>(), f.turningCircle, 0.1f);
  }
}

}  // namespace
}  // namespace bus
