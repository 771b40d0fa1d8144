/*
 * Holds the portable float writer and reader against std::to_chars and std::from_chars. Shortest
 * text goes through two small helpers that return strings, while the fixed-decimal and reading
 * tests call both sides directly. Writing is compared as text; reading is compared by error code,
 * by how many characters were used and by the resulting value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/FloatText.h"

namespace bus {
namespace {

// The stand-in must write what the library writes, byte for byte: recordings and logs compare equal
// between the browser build and this one.
std::string library(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// No float is written as "error", so a failed conversion shows up as a mismatch instead of as
// leftover buffer bytes.
std::string standIn(float v) {
  char buf[64];
  auto r = portable::floatToChars(buf, buf + sizeof buf, v);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : "error";
}

TEST(FloatText, ShortestTextMatchesTheLibrary) {
  std::vector<float> values = {0.0f,
                               -0.0f,
                               1.0f,
                               -1.0f,
                               0.1f,
                               0.3f,
                               1.5f,
                               100.0f,
                               1e7f,
                               1.25e7f,
                               123456790.0f,
                               1e10f,
                               3.4028235e38f,
                               1.17549435e-38f,
                               1e-45f,
                               0.001f,
                               0.0001f,
                               1e-5f,
                               16777216.0f,
                               33554432.0f,
                               9.999999e-5f,
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()};
  // Below a power of two, floats lie half as far apart as above it, so the range of decimals that
  // read back to the same value is uneven. The exponents run from the smallest subnormal to the
  // largest finite power.
  for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e));  // powers of two: lopsided gaps
  // Steps of an eighth from -100 to 150, all exact in binary.
  for (int i = 0; i <= 2000; ++i) values.push_back(static_cast<float>(i) / 8.0f - 100.0f);
  // The fixed seed makes a failure repeatable. Raw 32-bit patterns reach every exponent, and NaNs
  // too, which evenly spread values would not.
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) values.push_back(bitCast<float>(static_cast<std::uint32_t>(random())));
  for (float v : values) ASSERT_EQ(standIn(v), library(v)) << "bits " << bitCast<std::uint32_t>(v);
}

TEST(FloatText, FixedDecimalsMatchTheLibrary) {
  // 0.25 is an exact tie at one decimal and goes to the even digit, 0.2, while 0.05f lies slightly
  // above its tie and gives 0.1.
  for (float v : {0.0f, -0.0f, 0.05f, 0.25f, -2.45f, 1234.5678f, 1e20f, 3.4028235e38f}) {
    for (int precision : {0, 1, 3}) {
      char a[128], b[128];
      auto ra = std::to_chars(a, a + sizeof a, v, std::chars_format::fixed, precision);
      auto rb = portable::floatToChars(b, b + sizeof b, v, precision);
      EXPECT_EQ(std::string(b, rb.ptr), std::string(a, ra.ptr));
    }
  }
}

TEST(FloatText, TooSmallABufferIsAnError) {
  char buf[3];
  // Both numbers need six characters and the buffer has three.
  EXPECT_EQ(portable::floatToChars(buf, buf + sizeof buf, 1.2345f).ec, std::errc::value_too_large);
  EXPECT_EQ(portable::floatToChars(buf, buf + sizeof buf, 1234.5f, 1).ec, std::errc::value_too_large);
}

TEST(FloatText, ReadingMatchesTheLibrary) {
  // Many of these stop early or fail: "1e-2x" is read up to the x, "1e" only as 1, and from_chars
  // takes neither a leading plus nor a leading space.
  for (std::string text :
       {"0",     "-0",   "1.5",   "-2.25e3", "1e",    "1e+",          "1e-2x",    ".5",   "5.",       ".",
        "-",     "+1",   " 1",    "abc",     "inf",   "-Infinity",    "infin",    "nan",  "nan(123)", "nan(",
        "0x1p3", "1e39", "-1e39", "1e-50",   "1e-40", "3.4028235e38", "00012.50", "1..2", "e5",       ""}) {
    float a = 42, b = 42;
    auto ra = std::from_chars(text.data(), text.data() + text.size(), a);
    auto rb = portable::floatFromChars(text.data(), text.data() + text.size(), b);
    EXPECT_EQ(rb.ec, ra.ec) << text;
    EXPECT_EQ(rb.ptr - text.data(), ra.ptr - text.data()) << text;
    // A NaN equals nothing and its bits may differ, so being NaN is enough. Other values are
    // compared by bits, which tells -0 from 0.
    if (std::isnan(a))
      EXPECT_TRUE(std::isnan(b)) << text;
    else
      EXPECT_EQ(bitCast<std::uint32_t>(b), bitCast<std::uint32_t>(a)) << text;
  }
}

}  // namespace
}  // namespace bus
