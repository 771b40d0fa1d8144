#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/ProvingGround.h"

namespace bus {
namespace {

using app::ProvingFigures;

/// The highest level the garage's upgrade shop sells.
constexpr int kTopLevel = 10;

app::ProvingSetup setup(int bus, int level) {
  app::ProvingSetup s;
  s.sceneFolder = std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
  s.bus = bus;
  s.levels = {level, level, level};
  return s;
}

ProvingFigures measure(int bus, int level) {
  std::string error;
  auto f = app::runProvingGround(setup(bus, level), error);
  EXPECT_TRUE(f) << error;
  return f.value_or(ProvingFigures{});
}

// What published figures for 12 m city buses allow, for every shipped bus, new and fully upgraded.
TEST(ProvingGround, EveryBusNewAndFullyUpgradedDrivesLikeACityBus) {
  struct Range {
    const char* what;
    std::function<float(const ProvingFigures&)> value;
    float low, high;
  };
  const Range ranges[] = {
      {"0-50 km/h, s", [](auto& f) { return f.to50.value_or(1e9f); }, 12, 20},
      {"top speed, km/h", [](auto& f) { return f.topSpeed; }, 70, 100},
      {"BRAKE stop from 60 km/h, m", [](auto& f) { return f.brakeButton.distance; }, 10, 36.7f},
      {"BRAKE mean fully developed deceleration, m/s²", [](auto& f) { return f.brakeButton.mfdd; }, 5.0f,
       9.81f},
      {"BRAKE grip used by a braked wheel", [](auto& f) { return f.brakeButton.peakSlip; }, 0, 1},
      {"turning circle kerb to kerb, m", [](auto& f) { return f.turningCircle; }, 21, 24},
      {"roll at full lock, 30 km/h, °/g", [](auto& f) { return f.at30.rollPerG(); }, 3, 10},
      {"roll at full lock, 50 km/h, °/g", [](auto& f) { return f.at50.rollPerG(); }, 3, 10},
      {"lateral acceleration at full lock, 50 km/h, m/s²", [](auto& f) { return f.at50.lateral; }, 4, 8},
  };
  int buses = app::busModelCount(std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes");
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
      EXPECT_FALSE(f.at30.wheelLifted);
      EXPECT_TRUE(f.holdsFacingUp);
      EXPECT_TRUE(f.holdsFacingDown);
      // The dashboard reads m/s × 4.0 as km/h.
      EXPECT_NEAR(f.topSpeedShown, f.topSpeed / 3.6f * 4.0f, 0.5f);
    }
    SCOPED_TRACE("bus " + std::to_string(bus));
    EXPECT_GT(top.topSpeed, base.topSpeed + 10);
    EXPECT_LT(*top.to50, *base.to50);
    EXPECT_GT(top.brakeButton.mfdd, base.brakeButton.mfdd);
  }
}

}  // namespace
}  // namespace bus
