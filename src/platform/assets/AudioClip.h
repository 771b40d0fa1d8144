#pragma once
// A sound: what the game needs of one is its name and length. The engine keeps what it plays
// beside them: a recording from the game's sound folder, or the kind of sound to make instead.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bus {

/// Sound as samples: frames of `channels` interleaved values in [-1, 1], `rate` frames a second.
struct AudioSamples {
  int rate = 44100;
  int channels = 1;
  std::vector<float> data;
  std::size_t frames() const { return channels > 0 ? data.size() / static_cast<std::size_t>(channels) : 0; }
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0; }
};

struct AudioClip {
  static constexpr const char* kAssetKind = "clip";
  AudioClip() = default;
  AudioClip(std::string clipName, float seconds) : name(std::move(clipName)), length(seconds) {}

  std::string name;
  /// Seconds.
  float length = 1;
  /// The kind of sound made for a clip without a recording; empty: chosen by the clip's name.
  std::string kind;
  /// The clip's recording; null: the sound is made from its kind.
  std::shared_ptr<const AudioSamples> recording;
};

}  // namespace bus
