#include "engine/audio/ClipSound.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace bus::engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

std::uint32_t hashOf(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

std::uint32_t mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  return x ^ (x >> 16);
}

bool has(const std::string& lower, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](const char* w) { return lower.find(w) != std::string::npos; });
}

}  // namespace

ClipSound ClipSound::forName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  ClipSound s;
  s.seed = hashOf(lower);
  if (has(lower, {"engine", "motor", "idle"})) {
    s.kind = Kind::Engine;
    s.frequency = 55;
  } else if (has(lower, {"horn"})) {
    s.kind = Kind::Horn;
    s.frequency = 415;
  } else if (has(lower,
                 {"rain", "wind", "ambien", "noise", "crowd", "traffic", "water", "brake", "crash", "hit"})) {
    s.kind = Kind::Noise;
  } else if (has(lower, {"music", "song", "theme"})) {
    s.kind = Kind::Music;
    s.frequency = 220;
  } else {
    // Semitones above A3, by the name, so that different alarms and clicks sound different.
    s.frequency = 220.0f * std::pow(2.0f, static_cast<float>(s.seed % 24) / 12.0f);
  }
  return s;
}

float ClipSound::sample(double t, float length, bool loop) const {
  double v = 0;
  switch (kind) {
    case Kind::Tone:
      v = 0.5 * std::sin(kTwoPi * frequency * t);
      break;
    case Kind::Engine: {
      // A rough pulse and its firing harmonics: what makes a diesel hum rise with the pitch.
      double phase = std::fmod(frequency * t, 1.0);
      v = 0.35 * (phase < 0.3 ? 1.0 : -0.43) + 0.2 * std::sin(kTwoPi * 2 * frequency * t);
      break;
    }
    case Kind::Horn:
      v = 0.3 * (std::sin(kTwoPi * frequency * t) > 0 ? 1 : -1) +
          0.2 * (std::sin(kTwoPi * frequency * 1.26 * t) > 0 ? 1 : -1);
      break;
    case Kind::Noise: {
      // Noise indexed by the time itself, so that it repeats exactly; two taps take the edge off.
      auto n = [&](std::int64_t i) {
        return static_cast<double>(mix(seed ^ static_cast<std::uint32_t>(i))) / 4294967295.0 * 2 - 1;
      };
      std::int64_t i = static_cast<std::int64_t>(t * 22050);
      v = 0.2 * (n(i) + n(i - 1));
      break;
    }
    case Kind::Music: {
      // A slow walk over a pentatonic scale, a note every quarter second.
      static constexpr int kSteps[] = {0, 2, 4, 7, 9, 12, 9, 7};
      std::int64_t note = static_cast<std::int64_t>(t * 4);
      int step = kSteps[mix(seed + static_cast<std::uint32_t>(note)) % 8];
      double f = frequency * std::pow(2.0, step / 12.0);
      double within = t * 4 - static_cast<double>(note);
      v = 0.3 * std::sin(kTwoPi * f * t) * (1 - 0.6 * within);
      break;
    }
  }
  if (!loop && length > 0) {
    double fade = std::min(0.01, length / 4.0);
    double edge = std::min(t, static_cast<double>(length) - t);
    if (edge < fade) v *= std::max(0.0, edge / fade);
  }
  return static_cast<float>(std::clamp(v, -1.0, 1.0));
}

}  // namespace bus::engine
