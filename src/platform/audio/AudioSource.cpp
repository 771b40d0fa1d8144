#include "platform/audio/AudioSource.h"

#include <cmath>
#include <utility>

#include "platform/Reflect.h"
#include "platform/Time.h"

namespace bus {

void AudioSource::Play() {
  ++playCount_;
  if (!clip) return;
  playing_ = true;
  position_ = 0;
  length_ = clip->length;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
  ++playCount_;
  if (!shot) return;
  ++oneShots_;
  lastShot_ = shot;
  lastShotVolume_ = volumeScale;
  constexpr std::size_t kWaiting = 16;
  if (shots_.size() >= kWaiting) shots_.erase(shots_.begin());
  shots_.push_back({shot, volumeScale});
  // A one-shot plays over the current clip; the source counts as playing while either lasts.
  if (!playing_ || shot->length > length_ - position_) {
    length_ = position_ + shot->length;
    playing_ = true;
  }
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0;
}

// Play on awake starts the clip as the source comes to life, before any component's onBegin, so
// that a component that stops it there (the ambience switched off in the settings) has the last word.
void AudioSource::onCreate() {
  if (!enabled()) return;
  awoke_ = true;
  if (playOnAwake) Play();
}

void AudioSource::onBegin() {
  // A source switched off at creation wakes when it is first switched on.
  if (std::exchange(awoke_, true)) return;
  if (playOnAwake) Play();
}

void AudioSource::onFrame() {
  if (!playing_) return;
  position_ += time().unscaledDeltaTime * std::fabs(pitch);
  if (position_ < length_) return;
  if (loop && clip && clip->length > 0) {
    position_ = std::fmod(position_, clip->length);
    length_ = clip->length;
  } else {
    Stop();
  }
}

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("loop", &AudioSource::loop)
      .field("mute", &AudioSource::mute)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .op("Play", &AudioSource::Play)
      .op("Stop", &AudioSource::Stop);
}

}  // namespace bus
