#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/ClipSound.h"

namespace bus::engine {

namespace {
/// More at once is noise; the oldest shots give way.
constexpr std::size_t kMaxVoices = 48;
/// Per source, while the device does not take the pictures (a stalled device).
constexpr std::ptrdiff_t kMaxWaitingShots = 16;
/// Made sounds kept for the clips to come; a scene has a few dozen.
constexpr std::size_t kMostMadeSounds = 128;
}  // namespace

std::pair<float, float> Mixer::panGains(float pan) {
  if (std::isnan(pan)) pan = 0;
  pan = std::clamp(pan, -1.0f, 1.0f);
  return {std::min(1.0f, 1.0f - pan), std::min(1.0f, 1.0f + pan)};
}

std::shared_ptr<const AudioSamples> Mixer::made(const std::string& clip, const std::string& kind, float length) {
  auto key = std::tuple(clip, kind, length);
  auto it = made_.find(key);
  if (it != made_.end()) return it->second;
  if (made_.size() >= kMostMadeSounds) made_.clear();
  return made_[key] = makeClipSound(clip, kind, length, rate_);
}

float Mixer::sampleAt(const AudioSamples& sound, double t, bool loop, int channel) {
  const std::size_t frames = sound.frames();
  if (frames == 0 || t < 0) return 0;
  double at = t * sound.rate;
  auto i = static_cast<std::size_t>(at);
  if (i >= frames) return 0;
  const auto channels = static_cast<std::size_t>(sound.channels);
  const auto c = static_cast<std::size_t>(std::clamp(channel, 0, sound.channels - 1));
  float a = sound.data[i * channels + c];
  float b = i + 1 < frames ? sound.data[(i + 1) * channels + c] : loop ? sound.data[c] : 0.0f;
  float within = static_cast<float>(at - static_cast<double>(i));
  return a + (b - a) * within;
}

void Mixer::submit(std::vector<MixSource> sources) {
  for (MixSource& s : sources) {
    if (!s.sound && !s.clip.empty()) s.sound = made(s.clip, s.kind, s.length);
    for (MixShot& shot : s.shots)
      if (!shot.sound && !shot.clip.empty()) shot.sound = made(shot.clip, shot.kind, shot.length);
  }
  std::lock_guard guard(lock_);
  if (fresh_) {
    // The device has not heard the last picture yet: keep its shots, the rest is replaced.
    for (MixSource& old : pending_)
      for (MixSource& now : sources)
        if (now.id == old.id) {
          now.shots.insert(now.shots.begin(), old.shots.begin(), old.shots.end());
          now.restarted = now.restarted || old.restarted;
          if (static_cast<std::ptrdiff_t>(now.shots.size()) > kMaxWaitingShots)
            now.shots.erase(now.shots.begin(), now.shots.end() - kMaxWaitingShots);
        }
  }
  pending_ = std::move(sources);
  fresh_ = true;
}

int Mixer::voiceCount() {
  std::lock_guard guard(lock_);
  if (fresh_) {
    apply(pending_);
    fresh_ = false;
  }
  return static_cast<int>(voices_.size());
}

void Mixer::apply(std::vector<MixSource>& sources) {
  // A source's own clip stops when the source does or goes; its shots play to their end.
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.shot) return false;
    auto it =
        std::find_if(sources.begin(), sources.end(), [&](const MixSource& s) { return s.id == v.source; });
    return it == sources.end() || !it->playing || it->restarted || it->clip != v.clip;
  });
  for (MixSource& s : sources) {
    auto own = std::find_if(voices_.begin(), voices_.end(),
                            [&](const Voice& v) { return !v.shot && v.source == s.id; });
    if (own == voices_.end() && s.playing && !s.clip.empty()) {
      Voice v;
      v.source = s.id;
      v.clip = s.clip;
      v.sound = s.sound;
      v.length = s.length;
      voices_.push_back(std::move(v));
      own = voices_.end() - 1;
    }
    if (own != voices_.end()) {
      own->loop = s.loop;
      own->volume = s.volume;
      own->pitch = s.pitch;
      own->pan = s.pan;
    }
    for (MixShot& shot : s.shots) {
      Voice v;
      v.source = s.id;
      v.shot = true;
      v.clip = std::move(shot.clip);
      v.sound = std::move(shot.sound);
      v.length = shot.length;
      v.volume = shot.volume;
      v.pitch = shot.pitch;
      v.pan = shot.pan;
      voices_.push_back(std::move(v));
    }
    s.shots.clear();
    s.restarted = false;
  }
  while (voices_.size() > kMaxVoices) {
    auto oldestShot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.shot; });
    voices_.erase(oldestShot != voices_.end() ? oldestShot : voices_.begin());
  }
}

void Mixer::render(float* out, int frames) {
  std::lock_guard guard(lock_);
  if (fresh_) {
    apply(pending_);
    fresh_ = false;
  }
  const int samples = 2 * std::max(0, frames);
  std::fill(out, out + samples, 0.0f);
  const double step = 1.0 / rate_;
  // The gains glide to a new volume and place over a few milliseconds: no zipper noise as the
  // engine revs or the camera swings round, and no click as a loop starts in the middle of a hum.
  const float glide = 1.0f - std::exp(-1.0f / (0.005f * static_cast<float>(rate_)));
  for (Voice& v : voices_) {
    float pitch = std::clamp(std::fabs(v.pitch), 0.0f, 4.0f);
    auto [l, r] = panGains(v.pan);
    const float toLeft = v.volume * l, toRight = v.volume * r;
    if (!v.sound) continue;
    const AudioSamples& sound = *v.sound;
    // A loop repeats its sound; a longer clip than was made of it repeats what was made.
    const double loopLength = sound.frames() > 0 ? sound.seconds() : static_cast<double>(v.length);
    for (int i = 0; i < frames; ++i) {
      if (!v.loop && v.t >= v.length) break;
      v.left += (toLeft - v.left) * glide;
      v.right += (toRight - v.right) * glide;
      double t = v.loop && loopLength > 0 ? std::fmod(v.t, loopLength) : v.t;
      float x = sampleAt(sound, t, v.loop, 0);
      float y = sound.channels > 1 ? sampleAt(sound, t, v.loop, 1) : x;
      out[2 * i] += v.left * x;
      out[2 * i + 1] += v.right * y;
      v.t += step * pitch;
    }
  }
  // A shot that played out is done; the source's own clip waits for the game to stop it.
  std::erase_if(voices_, [](const Voice& v) { return v.shot && v.t >= v.length; });
  for (int i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace bus::engine
