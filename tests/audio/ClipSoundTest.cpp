// The made sounds, measured: each kind's level and length as its table says, a pitch where it has
// one and none in a noise, loops without a seam, and clip names that find the right kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/Measure.h"
#include "engine/audio/ClipSound.h"

namespace bus {
namespace {

using engine::SoundKind;
using engine::Timbre;

constexpr int kRate = 44100;

struct Made {
  const SoundKind& kind;
  std::vector<float> x;
  std::size_t sounding;
};

Made make(const SoundKind& k) {
  // Loops get a few seconds; the others a clip longer than they sound.
  float length = k.sounds > 0 ? k.sounds + 0.5f : 3.0f;
  auto s = engine::makeClipSound(k.name, k.name, length, kRate);
  std::size_t sounding = k.sounds > 0 ? static_cast<std::size_t>(std::lround(k.sounds * kRate)) : s->data.size();
  return {k, s->data, sounding};
}

TEST(ClipSound, EveryKindSoundsAsItsTableSays) {
  for (const SoundKind& k : engine::soundKinds()) {
    SCOPED_TRACE(k.name);
    Made m = make(k);
    ASSERT_EQ(m.x.size(), static_cast<std::size_t>(std::lround((k.sounds > 0 ? k.sounds + 0.5 : 3.0) * kRate)));
    EXPECT_TRUE(engine::makeClipSound(k.name, k.name, 3, kRate)->data ==
                engine::makeClipSound(k.name, k.name, 3, kRate)->data)
        << "the same every run";
    EXPECT_LE(*std::max_element(m.x.begin(), m.x.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }),
              1.0f);

    // Its level while it sounds, and silence after.
    EXPECT_NEAR(test::dB(test::rms(m.x, 0, m.sounding)), test::dB(k.level), 1.0);
    EXPECT_EQ(test::rms(m.x, m.sounding), 0.0);
    if (k.sounds > 0) {
      // It sounds for most of its time: not a blip that ends far sooner.
      std::size_t last = 0, step = kRate / 500;
      for (std::size_t at = 0; at + step <= m.sounding; at += step)
        if (test::rms(m.x, at, at + step) > k.level * 0.01) last = at + step;
      EXPECT_GE(static_cast<double>(last), 0.5 * static_cast<double>(m.sounding));
    } else {
      // A loop sounds all the way and comes round without a seam: the step from its end to its start
      // is no larger than the steps within it.
      for (std::size_t at = 0; at + kRate / 4 <= m.x.size(); at += kRate / 4)
        EXPECT_GT(test::rms(m.x, at, at + kRate / 4), k.level * 0.25) << "at " << at;
      float steepest = 0;
      for (std::size_t i = 1; i < m.x.size(); ++i) steepest = std::max(steepest, std::fabs(m.x[i] - m.x[i - 1]));
      EXPECT_LE(std::fabs(m.x.front() - m.x.back()), steepest);
    }

    switch (k.timbre) {
      case Timbre::Pitched:
        EXPECT_GT(test::pitchedness(m.x, kRate), 20) << "a clear pitch";
        break;
      case Timbre::Noise:
        EXPECT_LT(test::peakProminence(test::averagePower(m.x), kRate), 3) << "no pitch in it";
        EXPECT_LT(test::pitchedness(m.x, kRate), 15) << "nor at any moment";
        break;
      case Timbre::Mixed:
        break;
    }
  }
}

TEST(ClipSound, TheAmbienceSwellsSlowlyAndTheSkidSquealsWhereATyreDoes) {
  // Twenty seconds, as the scenes loop it.
  std::vector<float> street = engine::makeClipSound("ambience", "", 20, kRate)->data;
  double quietest = 1, loudest = 0;
  for (std::size_t at = 0; at + kRate / 2 <= street.size(); at += kRate / 2) {
    quietest = std::min(quietest, test::rms(street, at, at + kRate / 2));
    loudest = std::max(loudest, test::rms(street, at, at + kRate / 2));
  }
  EXPECT_GT(test::dB(loudest / quietest), 2) << "half-second levels: it swells";
  EXPECT_LT(test::dB(loudest / quietest), 12) << "but stays a bed";

  // The squeal's band: where its averaged spectrum is strongest.
  Made skid = make(*engine::soundKindNamed("skid"));
  std::vector<double> p = test::averagePower(skid.x);
  double hz = static_cast<double>(std::max_element(p.begin(), p.end()) - p.begin()) * kRate / test::kWindow;
  EXPECT_GT(hz, 1200);
  EXPECT_LT(hz, 3000);
}

TEST(ClipSound, ClipNamesAndSceneKindsPickTheKind) {
  struct Case {
    const char* clip;
    const char* kind;
    const char* expected;
  } cases[] = {
      // The shipped clips.
      {"engine", "", "engine"}, {"street", "", "ambience"}, {"ambience", "", "ambience"},
      {"skid", "", "skid"},     {"gear", "", "gear"},        {"crash", "", "crash"},
      {"clank", "", "clank"},   {"caralarm", "", "caralarm"}, {"alarm", "", "error"},
      {"lost", "", "lose"},     {"nextstop", "", "chime"},   {"Buy", "", "coin"},
      {"Error", "", "error"},   {"beep", "", "beep"},        {"horn", "", "horn"},
      // Words inside others.
      {"Hitch", "", "clank"},   {"WindLoop", "", "ambience"},
      // A scene's kind wins over the name; one the table does not know leaves it to the name.
      {"parked", "win", "win"}, {"street", "tone", "tone"}, {"horn", "whistle", "horn"},
      // A name without a word: a short beep.
      {"Box", "", "beep"},      {"", "", "beep"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(engine::soundKindOf(c.clip, c.kind).name, c.expected) << c.clip << " / " << c.kind;

  // Two clips without a word do not sound the same.
  EXPECT_FALSE(engine::makeClipSound("Box", "", 1, kRate)->data == engine::makeClipSound("Crate", "", 1, kRate)->data);
}

TEST(ClipSound, OddLengthsAndRatesMakeBoundedSounds) {
  struct Case {
    float length;
    int rate;
    std::size_t frames;
  } cases[] = {
      {0, kRate, 0},
      {-2, kRate, 0},
      {NAN, kRate, 0},
      {1e9f, 8000, static_cast<std::size_t>(engine::kMostMadeSeconds * 8000)},
      {0.001f, 8000, 8},
      {1, 0, 8000},  // no rate: the lowest a sound is made at
  };
  for (const SoundKind& k : engine::soundKinds())
    for (const Case& c : cases) {
      auto s = engine::makeClipSound(k.name, k.name, c.length, c.rate);
      EXPECT_EQ(s->frames(), c.frames) << k.name << " " << c.length;
      for (float v : s->data) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1) << k.name << " " << c.length;
    }
}

}  // namespace
}  // namespace bus
