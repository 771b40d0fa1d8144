#pragma once
// Mixes what the scene's sound sources play. The game's thread hands in a picture of the sources
// once a frame (submit); the audio device's thread pulls stereo samples (render). The lock is held
// only to swap the picture in, never while the game runs a frame.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/AudioClip.h"

namespace bus::engine {

/// One sound that starts over whatever its source plays.
struct MixShot {
  std::string clip;
  float length = 1;
  float volume = 1;
  float pitch = 1;
  /// -1 all left … 1 all right; the source's place as the shot starts.
  float pan = 0;
  /// The clip's kind of sound (AudioClip::kind).
  std::string kind;
  /// The clip's recording; null: the mixer makes the sound from the clip's kind or name.
  std::shared_ptr<const AudioSamples> sound;
};

/// What one source plays as the frame ends.
struct MixSource {
  /// Stays the same for the same source from frame to frame.
  std::uintptr_t id = 0;
  std::string clip;
  float length = 1;
  /// As for MixShot.
  std::string kind;
  std::shared_ptr<const AudioSamples> sound;
  bool playing = false;
  /// Play was called since the last picture: the clip starts again from its beginning.
  bool restarted = false;
  bool loop = false;
  /// With mute, the listener's distance and the 3D blend already applied.
  float volume = 1;
  float pitch = 1;
  /// -1 all left … 1 all right, from where the source is around the listener.
  float pan = 0;
  std::vector<MixShot> shots;
};

class Mixer {
 public:
  explicit Mixer(int sampleRate) : rate_(sampleRate) {}

  /// Game thread: the sources as they are now. Shots of pictures that were not yet heard add up.
  /// A clip without a recording is given its made sound here, once per clip, off the device's thread.
  void submit(std::vector<MixSource> sources);
  /// Audio thread: `frames` stereo frames into `out`, left and right interleaved (2 × frames floats).
  void render(float* out, int frames);
  /// The left and right gains of a pan: a centred sound is as loud as it is alone, and moving to
  /// one side fades the other ear, so that no sound grows louder by its place.
  static std::pair<float, float> panGains(float pan);
  /// How many sounds are heard now, for tests.
  int voiceCount();

 private:
  struct Voice {
    std::uintptr_t source = 0;
    bool shot = false;
    std::string clip;
    std::shared_ptr<const AudioSamples> sound;
    float length = 1;
    bool loop = false;
    double t = 0;
    float volume = 1, pitch = 1, pan = 0;
    // What is heard now, gliding to volume × panGains(pan) from silence.
    float left = 0, right = 0;
  };
  void apply(std::vector<MixSource>& sources);
  std::shared_ptr<const AudioSamples> made(const std::string& clip, const std::string& kind, float length);
  /// The sample `t` seconds into a voice's sound, one channel of it.
  static float sampleAt(const AudioSamples& sound, double t, bool loop, int channel);

  const int rate_;
  // Game thread only: the made sounds by clip, kind and length.
  std::map<std::tuple<std::string, std::string, float>, std::shared_ptr<const AudioSamples>> made_;
  std::mutex lock_;
  std::vector<MixSource> pending_;
  bool fresh_ = false;
  // Owned by the audio thread, under the same lock while render runs.
  std::vector<Voice> voices_;
};

}  // namespace bus::engine
