#pragma once
// The sound of a clip the game names but ships no file for: a small voice made from the clip's
// name, the same every run. Engines hum, horns blare, weather and crowds hiss, the rest are tones.

#include <cstdint>
#include <string_view>

namespace bus::engine {

struct ClipSound {
  enum class Kind { Tone, Engine, Horn, Noise, Music };
  Kind kind = Kind::Tone;
  /// Hz at a pitch of 1.
  float frequency = 440;
  std::uint32_t seed = 0;

  static ClipSound forName(std::string_view name);
  /// The sample `seconds` into a clip of `length` seconds, in [-1, 1]. A clip that does not loop
  /// fades in and out so that it starts and ends without a click.
  float sample(double seconds, float length, bool loop) const;
};

}  // namespace bus::engine
