#include "engine/audio/ClipSound.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace bus::engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;
/// Below this the filters would have no room; above it nothing is heard that was not before.
constexpr int kLowestRate = 8000, kHighestRate = 192000;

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

/// A second-order filter (the usual cookbook forms), its frequency kept below the Nyquist limit.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;

  enum class Type { Lowpass, Highpass, Bandpass };
  Biquad() = default;
  Biquad(Type type, double hz, double q, int rate) { tune(type, hz, q, rate); }
  /// New coefficients, the state kept: a filter that sweeps.
  void tune(Type type, double hz, double q, int rate) {
    double w = kTwoPi * std::clamp(hz, 10.0, 0.45 * rate) / rate;
    double cw = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    switch (type) {
      case Type::Lowpass:
        b0 = b2 = (1 - cw) / 2 / a0;
        b1 = (1 - cw) / a0;
        break;
      case Type::Highpass:
        b0 = b2 = (1 + cw) / 2 / a0;
        b1 = -(1 + cw) / a0;
        break;
      case Type::Bandpass:
        b0 = alpha / a0;
        b1 = 0;
        b2 = -alpha / a0;
        break;
    }
    a1 = -2 * cw / a0;
    a2 = (1 - alpha) / a0;
  }
  double operator()(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};
using F = Biquad::Type;

double attack(double t, double seconds) { return t <= 0 ? 0 : std::min(1.0, t / seconds); }
double decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }
/// 0 before `from`, a quick rise, held, a quick fall to 0 at `to`: a note without clicks.
double gate(double t, double from, double to, double edge = 0.005) {
  if (t < from || t > to) return 0;
  return std::min({1.0, (t - from) / edge, (to - t) / edge});
}
/// The first odd harmonics of `phase` (in cycles): a square wave without its harshest edges.
double softSquare(double phase) {
  return std::sin(kTwoPi * phase) + std::sin(3 * kTwoPi * phase) / 3 + std::sin(5 * kTwoPi * phase) / 5;
}
/// The first harmonics of a sawtooth: brassy.
double softSaw(double phase, int harmonics = 6) {
  double v = 0;
  for (int n = 1; n <= harmonics; ++n) v += std::sin(n * kTwoPi * phase) / n;
  return v;
}

}  // namespace

/// What a generator writes with: the clip's frames, a noise and a random stream from the clip's name.
struct SoundMaker {
  int rate;
  std::size_t frames;
  std::uint32_t seed;
  /// The part that sounds: the whole clip, or the kind's few seconds.
  std::size_t sounding;
  bool whole;
  std::vector<float>& out;
  std::uint32_t draws = 0;

  double seconds() const { return static_cast<double>(frames) / rate; }
  /// White noise in [-1, 1] by sample index; a whole-clip sound's repeats with the clip.
  double noise(std::size_t i, std::uint32_t stream = 0) const {
    if (whole && frames > 0) i %= frames;
    return mix(seed ^ mix(static_cast<std::uint32_t>(i) * 2654435761u + stream)) / 4294967295.0 * 2 - 1;
  }
  /// Uniform in [from, to), a new number each call.
  double uniform(double from, double to) {
    return from + (to - from) * (mix(seed + 0x9e3779b9u * ++draws) / 4294967296.0);
  }
  /// The frequency nearest `hz` that repeats a whole number of times in the clip, so that a loop of a
  /// whole-clip sound has no seam.
  double fit(double hz) const {
    if (!whole) return hz;
    double cycles = std::max(1.0, std::round(hz * seconds()));
    return cycles / seconds();
  }
  /// Writes `sample(t, i)` over the part that sounds. A whole-clip sound runs through twice and keeps
  /// the second pass: its filters then start as they end, and the loop has no seam.
  template <class Sample>
  void run(Sample&& sample) {
    int passes = whole ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
      for (std::size_t i = 0; i < sounding; ++i) {
        double v = sample(static_cast<double>(i) / rate, i);
        if (pass == passes - 1) out[i] = static_cast<float>(v);
      }
  }
};

namespace {

void makeTone(SoundMaker& m) {
  double f = m.fit(220.0 * std::pow(2.0, static_cast<double>(m.seed % 24) / 12.0));
  m.run([&](double t, std::size_t) { return std::sin(kTwoPi * f * t); });
}

void makeEngine(SoundMaker& m) {
  // A rough pulse and its firing harmonic: a diesel hum that rises with the pitch. Its edges are
  // rounded off, or at idle it is a train of clicks.
  double f = m.fit(55);
  Biquad round(F::Lowpass, 1200, 0.7, m.rate), rounder(F::Lowpass, 1200, 0.7, m.rate);
  m.run([&](double t, std::size_t) {
    double phase = std::fmod(f * t, 1.0);
    return rounder(round((phase < 0.3 ? 1.0 : -0.43) + 0.57 * std::sin(kTwoPi * 2 * f * t)));
  });
}

void makeHorn(SoundMaker& m) {
  // Two reeds a major third apart.
  double low = m.fit(415), high = m.fit(523);
  m.run([&](double t, std::size_t) { return softSquare(low * t) + 0.7 * softSquare(high * t); });
}

void makeAmbience(SoundMaker& m) {
  // A distant traffic bed: a low rumble that swells slowly, tyre hiss, and cars passing by now and
  // then; only broad filters, so that nothing in it has a pitch.
  const double T = m.seconds();
  struct Pass {
    double at, width, weight;
  };
  std::vector<Pass> cars(static_cast<std::size_t>(std::max(1.0, std::round(T / 3.5))));
  for (Pass& c : cars) c = {m.uniform(0, T), m.uniform(1.0, 1.8), m.uniform(0.3, 0.6)};
  double swellA = m.fit(1 / std::max(T / 2, 0.5)), swellB = m.fit(1 / std::max(T / 3, 0.5));
  double phaseA = m.uniform(0, kTwoPi), phaseB = m.uniform(0, kTwoPi);
  Biquad rumble(F::Lowpass, 380, 0.5, m.rate), rumbleLow(F::Highpass, 35, 0.5, m.rate);
  Biquad hiss(F::Bandpass, 1400, 0.3, m.rate), passing(F::Lowpass, 500, 0.5, m.rate);
  // Pink noise (a few leaky sums of white): what a far-off street sounds like before it is filtered.
  struct Pink {
    double p0 = 0, p1 = 0, p2 = 0;
    double operator()(double w) {
      p0 = 0.99765 * p0 + w * 0.0990460;
      p1 = 0.96300 * p1 + w * 0.2965164;
      p2 = 0.57000 * p2 + w * 1.0526913;
      return p0 + p1 + p2 + w * 0.1848;
    }
  } bedNoise, carNoise;
  double swell = 0, by = 0;
  m.run([&](double t, std::size_t i) {
    double pink = bedNoise(m.noise(i));
    // The swells move over seconds: worked out every few samples.
    if (i % 32 == 0) {
      swell = 0.8 + 0.1 * std::sin(kTwoPi * swellA * t + phaseA) + 0.07 * std::sin(kTwoPi * swellB * t + phaseB);
      by = 0;
      for (const Pass& c : cars) {
        double d = std::fabs(t - c.at);
        d = std::min(d, T - d);  // round the loop
        by += c.weight * std::exp(-(d * d) / (c.width * c.width));
      }
    }
    double bed = rumbleLow(rumble(pink)) * swell;
    return bed + 0.1 * hiss(pink) * swell + 0.35 * passing(carNoise(m.noise(i, 7))) * by;
  });
}

void makeSkid(SoundMaker& m) {
  // Noise through a narrow band that wavers: a tyre's squeal.
  double vibrato = m.fit(5.5), wander = m.fit(1.3), phase = m.uniform(0, kTwoPi);
  Biquad a, b;
  double centre = 0;
  m.run([&](double t, std::size_t i) {
    if (i % 32 == 0) {
      centre = 1900 * (1 + 0.05 * std::sin(kTwoPi * vibrato * t) + 0.04 * std::sin(kTwoPi * wander * t + phase));
      a.tune(F::Bandpass, centre, 12, m.rate);
      b.tune(F::Bandpass, centre, 12, m.rate);
    }
    return b(a(m.noise(i))) + 0.004 * m.noise(i, 3);
  });
}

void makeCrash(SoundMaker& m) {
  // A thump, a burst of noise and the rattle of what falls after it.
  Biquad burst(F::Lowpass, 3500, 0.7, m.rate), crackle(F::Highpass, 2000, 0.7, m.rate);
  double debris[4];
  for (double& d : debris) d = m.uniform(0.05, 0.35);
  double thump = 0;
  m.run([&](double t, std::size_t i) {
    thump += (60 + 50 * decay(t, 0.03)) / m.rate;
    double v = 1.2 * std::sin(kTwoPi * thump) * decay(t, 0.07);
    v += burst(m.noise(i)) * attack(t, 0.0015) * decay(t, 0.1) * 2;
    double rattle = 0;
    for (double d : debris) rattle += decay(t - d, 0.015);
    return v + 0.6 * crackle(m.noise(i, 5)) * rattle;
  });
}

void makeClank(SoundMaker& m) {
  // Struck metal: the partials of a bar, ringing down at their own rates, over a sharp click.
  static constexpr double kRatio[] = {1, 2.76, 5.40, 8.93}, kAmp[] = {1, 0.6, 0.4, 0.25},
                          kTau[] = {0.22, 0.13, 0.07, 0.045};
  double f0 = m.uniform(340, 420);
  m.run([&](double t, std::size_t i) {
    double v = 0;
    for (int k = 0; k < 4; ++k) v += kAmp[k] * std::sin(kTwoPi * f0 * kRatio[k] * t) * decay(t, kTau[k]);
    return v * attack(t, 0.0005) + 0.5 * m.noise(i) * decay(t, 0.004);
  });
}

void makeGear(SoundMaker& m) {
  // A gearbox: a dull knock as the lever goes through, and the click of the gear taking hold.
  Biquad click(F::Lowpass, 2000, 0.7, m.rate);
  double knock = 0;
  m.run([&](double t, std::size_t i) {
    knock += (70 + 70 * decay(t, 0.02)) / m.rate;
    double v = std::sin(kTwoPi * knock) * decay(t, 0.03) * attack(t, 0.001);
    double clicks = decay(t, 0.006) + 0.6 * decay(t - 0.06, 0.006);
    return v + 1.5 * click(m.noise(i)) * clicks;
  });
}

void makeCarAlarm(SoundMaker& m) {
  // Two tones in turn, the first whooping up, about twice a second.
  const double T = m.seconds();
  const double period = T / std::max(1.0, std::round(T / 0.5)), half = period / 2;
  double phase = 0;
  m.run([&](double t, std::size_t) {
    double within = std::fmod(t, period);
    bool whoop = within < half;
    double into = whoop ? within : within - half;
    double f = whoop ? 650 + 650 * into / half : 950;
    phase += f / m.rate;
    return (std::sin(kTwoPi * phase) + 0.3 * std::sin(3 * kTwoPi * phase)) * gate(into, 0, half, 0.004);
  });
}

struct Note {
  double hz, at, seconds;
};

/// Bell-like notes that ring on under the next.
template <std::size_t N>
void bells(SoundMaker& m, const Note (&notes)[N], double tau) {
  m.run([&](double t, std::size_t) {
    double v = 0;
    for (const Note& n : notes) {
      double u = t - n.at;
      if (u < 0) continue;
      v += (std::sin(kTwoPi * n.hz * u) + 0.3 * std::sin(2 * kTwoPi * n.hz * u) +
            0.12 * std::sin(3.01 * kTwoPi * n.hz * u) * decay(u, tau / 3)) *
           attack(u, 0.004) * decay(u, tau);
    }
    return v;
  });
}

void makeWin(SoundMaker& m) {
  static constexpr Note kNotes[] = {{523.25, 0, 0}, {659.25, 0.12, 0}, {783.99, 0.24, 0}, {1046.5, 0.36, 0}};
  bells(m, kNotes, 0.22);
}

void makeChime(SoundMaker& m) {
  // Ding, dong: the next stop.
  static constexpr Note kNotes[] = {{659.25, 0, 0}, {523.25, 0.55, 0}};
  bells(m, kNotes, 0.45);
}

void makeLose(SoundMaker& m) {
  // Four notes stepping down, the last held and wavering.
  static constexpr Note kNotes[] = {{392, 0, 0.26}, {370, 0.28, 0.26}, {349.2, 0.56, 0.26}, {329.6, 0.84, 0.66}};
  double phase = 0;
  m.run([&](double t, std::size_t) {
    for (const Note& n : kNotes)
      if (t >= n.at && t <= n.at + n.seconds) {
        double u = t - n.at;
        double wobble = n.seconds > 0.5 ? 1 + 0.015 * std::sin(kTwoPi * 6 * u) : 1;
        phase += n.hz * wobble / m.rate;
        return softSaw(phase) * gate(t, n.at, n.at + n.seconds, 0.015) * (1 - 0.4 * u / n.seconds);
      }
    return 0.0;
  });
}

void makeCoin(SoundMaker& m) {
  // Two bright notes, the second up a fourth and ringing: bought.
  m.run([&](double t, std::size_t) {
    double first = softSquare(987.77 * t) * gate(t, 0, 0.07, 0.003);
    double u = t - 0.07;
    double second = u < 0 ? 0 : softSquare(1318.5 * u) * attack(u, 0.003) * decay(u, 0.12);
    return 0.7 * first + second;
  });
}

void makeError(SoundMaker& m) {
  // Two low buzzes, the second lower: no.
  m.run([&](double t, std::size_t) {
    return softSaw(233 * t, 7) * gate(t, 0, 0.12, 0.006) + softSaw(196 * t, 7) * gate(t, 0.16, 0.3, 0.006);
  });
}

void makeClick(SoundMaker& m) {
  Biquad tick(F::Highpass, 1500, 0.7, m.rate);
  m.run([&](double t, std::size_t i) {
    return tick(m.noise(i)) * decay(t, 0.002) + 0.5 * std::sin(kTwoPi * 2500 * t) * decay(t, 0.003);
  });
}

void makeBeep(SoundMaker& m) {
  double f = 880 * std::pow(2.0, static_cast<double>(m.seed % 8) / 12.0);
  m.run([&](double t, std::size_t) { return std::sin(kTwoPi * f * t) * gate(t, 0, 0.18, 0.006); });
}

void makeMusic(SoundMaker& m) {
  // A slow walk over a pentatonic scale, a note every quarter second.
  static constexpr int kSteps[] = {0, 2, 4, 7, 9, 12, 9, 7};
  double phase = 0;
  m.run([&](double t, std::size_t) {
    auto note = static_cast<std::int64_t>(t * 4);
    int step = kSteps[mix(m.seed + static_cast<std::uint32_t>(note)) % 8];
    phase += 220 * std::pow(2.0, step / 12.0) / m.rate;
    double within = t * 4 - static_cast<double>(note);
    return std::sin(kTwoPi * phase) * std::min(1.0, within / 0.05) * std::pow(1 - within, 1.5);
  });
}

// Matched in this order: "caralarm" before "alarm", "hitch" before "hit", "wind" before "win".
const SoundKind kKinds[] = {
    {"engine", {"engine", "motor", "idle"}, Timbre::Pitched, 0, 0.25f, makeEngine},
    {"horn", {"horn"}, Timbre::Pitched, 0, 0.25f, makeHorn},
    {"caralarm", {"caralarm", "car alarm", "car_alarm", "siren"}, Timbre::Pitched, 0, 0.15f, makeCarAlarm},
    {"skid", {"skid", "screech", "squeal", "tyre", "tire"}, Timbre::Pitched, 0, 0.15f, makeSkid},
    {"clank", {"clank", "hitch", "couple", "metal", "chain"}, Timbre::Mixed, 0.5f, 0.15f, makeClank},
    {"crash", {"crash", "hit", "impact", "bump", "smash", "collide"}, Timbre::Mixed, 0.6f, 0.12f, makeCrash},
    {"gear", {"gear", "shift", "clunk"}, Timbre::Mixed, 0.15f, 0.15f, makeGear},
    {"ambience", {"ambien", "street", "traffic", "town", "rain", "wind"}, Timbre::Noise, 0, 0.04f, makeAmbience},
    {"win", {"win", "succes", "complete", "cheer", "victory"}, Timbre::Pitched, 0.9f, 0.2f, makeWin},
    {"lose", {"lost", "lose", "fail", "gameover"}, Timbre::Pitched, 1.55f, 0.18f, makeLose},
    {"chime", {"stop", "chime", "bell", "announce"}, Timbre::Pitched, 1.8f, 0.18f, makeChime},
    {"coin", {"buy", "coin", "cash", "money", "purchase"}, Timbre::Pitched, 0.45f, 0.18f, makeCoin},
    {"error", {"error", "alarm", "warn", "wrong", "deny"}, Timbre::Pitched, 0.32f, 0.15f, makeError},
    {"click", {"click", "tap", "button", "press", "tick"}, Timbre::Mixed, 0.02f, 0.1f, makeClick},
    {"beep", {"beep"}, Timbre::Pitched, 0.2f, 0.07f, makeBeep},
    {"music", {"music", "song", "theme"}, Timbre::Pitched, 0, 0.15f, makeMusic},
    {"tone", {"tone"}, Timbre::Pitched, 0, 0.2f, makeTone},
};

const SoundKind& beepKind() { return *soundKindNamed("beep"); }

std::string lowerCase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::span<const SoundKind> soundKinds() { return kKinds; }

const SoundKind* soundKindNamed(std::string_view kind) {
  for (const SoundKind& k : kKinds)
    if (kind == k.name) return &k;
  return nullptr;
}

const SoundKind& soundKindOf(std::string_view clipName, std::string_view kind) {
  if (const SoundKind* k = soundKindNamed(kind)) return *k;
  std::string lower = lowerCase(clipName);
  for (const SoundKind& k : kKinds)
    for (const char* word : k.words)
      if (word && lower.find(word) != std::string::npos) return k;
  return beepKind();
}

std::shared_ptr<const AudioSamples> makeClipSound(std::string_view clipName, std::string_view kind, float length,
                                                  int rate) {
  const SoundKind& k = soundKindOf(clipName, kind);
  auto sound = std::make_shared<AudioSamples>();
  sound->rate = std::clamp(rate, kLowestRate, kHighestRate);
  sound->channels = 1;
  float seconds = std::isfinite(length) ? std::clamp(length, 0.0f, kMostMadeSeconds) : 0.0f;
  const auto frames = static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * sound->rate));
  sound->data.assign(frames, 0.0f);
  if (frames == 0) return sound;
  const bool whole = k.sounds <= 0;
  const std::size_t sounding =
      whole ? frames : std::min(frames, static_cast<std::size_t>(std::lround(k.sounds * sound->rate)));
  SoundMaker m{sound->rate, frames, hashOf(lowerCase(clipName)), sounding, whole, sound->data};
  k.make(m);

  std::span<float> heard(sound->data.data(), sounding);
  if (!whole) {
    // Whatever still rings at the end of its time fades out, so that the rest is silence.
    const std::size_t tail = std::max<std::size_t>(1, sounding / 10);
    for (std::size_t i = 0; i < tail; ++i)
      heard[sounding - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kTwoPi * 0.5 * static_cast<double>(i) / tail));
  }
  double sum = 0;
  float peak = 0;
  for (float x : heard) {
    sum += static_cast<double>(x) * x;
    peak = std::max(peak, std::fabs(x));
  }
  double rms = std::sqrt(sum / static_cast<double>(sounding));
  if (rms > 0) {
    double gain = std::min(k.level / rms, 0.98 / peak);
    for (float& x : heard) x = static_cast<float>(x * gain);
  }
  return sound;
}

}  // namespace bus::engine
