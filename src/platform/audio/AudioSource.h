#pragma once
// AudioSource: plays clips. Headless, playing simply lasts the clip's length (divided by the pitch);
// the game reads isPlaying, volume and pitch.

#include <memory>
#include <utility>
#include <vector>

#include "platform/Events.h"
#include "platform/SceneComponent.h"
#include "platform/assets/AudioClip.h"

namespace bus {

class AudioSource : public SceneComponent {
 public:
  std::shared_ptr<AudioClip> clip;
  bool playOnAwake = false;
  bool loop = false;
  bool mute = false;
  /// 0 … 1.
  float volume = 1;
  /// Playback speed; 1 is normal.
  float pitch = 1;
  /// 0 = flat 2D sound, 1 = fully positioned in the world.
  float spatialBlend = 0;
  /// Metres: a positioned sound is at full volume within minDistance and fades with the distance
  /// beyond, down to what it has at maxDistance, where it stays.
  float minDistance = 5;
  float maxDistance = 500;

  void Play();
  void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1);
  void Stop();
  bool isPlaying() const { return playing_; }
  /// Seconds into the current clip.
  float playbackTime() const { return position_; }
  /// How many times Play or PlayOneShot started a sound, for tests.
  int playCount() const { return playCount_; }
  const std::shared_ptr<AudioClip>& lastOneShot() const { return lastShot_; }
  /// How many one-shots were started, and the volume scale of the last.
  int oneShotCount() const { return oneShots_; }
  float lastOneShotVolume() const { return lastShotVolume_; }

  struct Shot {
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1;
  };
  /// The one-shots started since the last call, oldest first: what a mixer plays. Where no mixer
  /// takes them, only the newest few wait.
  std::vector<Shot> takeShots() { return std::exchange(shots_, {}); }

  void onCreate() override;
  void onBegin() override;
  void onFrame() override;
  void onDeactivate() override { Stop(); }

  static void describe(ClassBuilder<AudioSource>& c);

 private:
  bool awoke_ = false;
  bool playing_ = false;
  float position_ = 0;
  float length_ = 0;
  int playCount_ = 0;
  int oneShots_ = 0;
  float lastShotVolume_ = 1;
  std::shared_ptr<AudioClip> lastShot_;
  std::vector<Shot> shots_;
};

}  // namespace bus
