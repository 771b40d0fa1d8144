#pragma once
// What the sound tests measure of a signal: its level, its loudness as the ear weighs it, and whether
// its spectrum has a peak (a pitch) or none (a noise).

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace bus::test {

inline double meanSquare(const float* x, std::size_t n) {
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += static_cast<double>(x[i]) * x[i];
  return n ? sum / static_cast<double>(n) : 0;
}
inline double rms(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, x.size());
  return from < to ? std::sqrt(meanSquare(x.data() + from, to - from)) : 0;
}
inline double dB(double ratio) { return 20 * std::log10(std::max(ratio, 1e-12)); }

/// Loudness in dB of full scale, K-weighted as broadcast meters weigh it (a high shelf, then a cut
/// below 40 Hz): a rumble counts for less than its level, a whistle for more.
inline double loudness(const std::vector<float>& x, int rate) {
  struct Biquad {
    double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
    double operator()(double in) {
      double out = b0 * in + z1;
      z1 = b1 * in - a1 * out + z2;
      z2 = b2 * in - a2 * out;
      return out;
    }
  };
  const double pi = 3.141592653589793;
  double K = std::tan(pi * 1681.974450955533 / rate), Q = 0.7071752369554196;
  double Vh = std::pow(10.0, 3.999843853973347 / 20), Vb = std::pow(Vh, 0.4996667741545416);
  double a0 = 1 + K / Q + K * K;
  Biquad shelf{(Vh + Vb * K / Q + K * K) / a0, 2 * (K * K - Vh) / a0, (Vh - Vb * K / Q + K * K) / a0,
               2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
  K = std::tan(pi * 38.13547087602444 / rate);
  Q = 0.5003270373238773;
  a0 = 1 + K / Q + K * K;
  Biquad cut{1, -2, 1, 2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
  double sum = 0;
  for (float v : x) {
    double y = cut(shelf(v));
    sum += y * y;
  }
  return 10 * std::log10(std::max(sum / static_cast<double>(std::max<std::size_t>(x.size(), 1)), 1e-24));
}

inline void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    std::complex<double> w = std::polar(1.0, -2 * 3.141592653589793 / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> u = 1;
      for (std::size_t k = 0; k < len / 2; ++k, u *= w) {
        std::complex<double> a0 = a[i + k], a1 = a[i + k + len / 2] * u;
        a[i + k] = a0 + a1;
        a[i + k + len / 2] = a0 - a1;
      }
    }
  }
}

/// Windows of 46 ms at 44.1 kHz for a noise's spectrum; of 186 ms to resolve a low hum's harmonics.
constexpr std::size_t kWindow = 2048, kLongWindow = 8192;

/// The power of each frequency bin in one Hann window of `n` samples of `x` from `at`.
inline std::vector<double> windowPower(const std::vector<float>& x, std::size_t at, std::size_t n = kWindow) {
  std::vector<std::complex<double>> a(n);
  for (std::size_t i = 0; i < n; ++i) {
    double hann = 0.5 - 0.5 * std::cos(2 * 3.141592653589793 * static_cast<double>(i) / static_cast<double>(n));
    a[i] = at + i < x.size() ? hann * x[at + i] : 0.0;
  }
  fft(a);
  std::vector<double> p(n / 2 + 1);
  for (std::size_t k = 0; k < p.size(); ++k) p[k] = std::norm(a[k]);
  return p;
}

/// How far, in dB, the strongest bin (with its neighbours) between `fromHz` and `toHz` stands above
/// its neighbourhood: the middle of the median levels a sixth to half an octave below it and above it,
/// so that a steep slope is no peak. A tone stands far above it; a noise, however coloured, by a few
/// dB at most. Bins far below the loudest (-60 dB) are not counted.
inline double peakProminence(const std::vector<double>& p, int rate, double fromHz = 60, double toHz = 8000) {
  const double hzPerBin = static_cast<double>(rate) / static_cast<double>(2 * (p.size() - 1));
  const double loudest = *std::max_element(p.begin(), p.end());
  double best = -100;
  std::vector<double> side;
  auto medianDb = [&](double from, double to) {
    side.clear();
    for (auto j = static_cast<std::size_t>(std::ceil(from)); j <= static_cast<std::size_t>(to) && j < p.size(); ++j)
      side.push_back(p[j]);
    if (side.empty()) return static_cast<double>(NAN);
    std::nth_element(side.begin(), side.begin() + static_cast<std::ptrdiff_t>(side.size() / 2), side.end());
    return 10 * std::log10(std::max(side[side.size() / 2], 1e-30));
  };
  for (std::size_t k = 2; k + 1 < p.size(); ++k) {
    double hz = static_cast<double>(k) * hzPerBin;
    if (hz < fromHz || hz > toHz || p[k] < loudest * 1e-6) continue;
    const double kd = static_cast<double>(k);
    double below = medianDb(kd / std::sqrt(2.0), kd / std::pow(2.0, 1.0 / 6));
    double above = medianDb(kd * std::pow(2.0, 1.0 / 6), kd * std::sqrt(2.0));
    // The bin with its two neighbours: a tone's peak is that wide in a Hann window, and a noise's
    // single bins scatter less so.
    double here = 10 * std::log10((p[k - 1] + p[k] + p[k + 1]) / 3 + 1e-30);
    if (std::isfinite(below) && std::isfinite(above)) best = std::max(best, here - (below + above) / 2);
  }
  return best;
}

/// The spectrum averaged over the whole signal (half-overlapping windows): what a steady noise is.
inline std::vector<double> averagePower(const std::vector<float>& x) {
  std::vector<double> sum(kWindow / 2 + 1, 0.0);
  for (std::size_t at = 0; at + kWindow <= x.size(); at += kWindow / 2) {
    std::vector<double> p = windowPower(x, at);
    for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += p[k];
  }
  return sum;
}

/// The median, over the windows that sound, of each window's strongest peak: a pitch that moves
/// (a whoop, a tune) still has one at each moment.
inline double pitchedness(const std::vector<float>& x, int rate, std::size_t window = kLongWindow) {
  const double loud = rms(x);
  std::vector<double> peaks;
  for (std::size_t at = 0; at + window <= x.size(); at += window / 4)
    if (rms(x, at, at + window) > loud * 0.3) peaks.push_back(peakProminence(windowPower(x, at, window), rate));
  if (peaks.empty()) return -100;
  std::nth_element(peaks.begin(), peaks.begin() + static_cast<std::ptrdiff_t>(peaks.size() / 2), peaks.end());
  return peaks[peaks.size() / 2];
}

}  // namespace bus::test
