#pragma once
// The sound of a clip the game names but ships no recording for: made from one table of kinds of
// sound (engine, ambience, skid, impacts, jingles, clicks ...), picked by the clip's kind in the
// scene or by the words of its name, the same every run.

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "platform/assets/AudioClip.h"

namespace bus::engine {

/// What a kind of sound is to the ear: one clear pitch at a time, a noise with none, or both (an
/// impact's thump under its crack).
enum class Timbre { Pitched, Noise, Mixed };

struct SoundMaker;

struct SoundKind {
  /// As a scene's clip names it in "kind".
  const char* name;
  /// A clip whose lower-case name contains one of these is of this kind; the first kind matching wins.
  std::array<const char*, 6> words;
  Timbre timbre;
  /// Seconds it sounds from the clip's start, silent after; 0: it fills the whole clip, and a loop of
  /// it repeats without a seam.
  float sounds;
  /// RMS, of full scale, while it sounds.
  float level;
  /// Writes the sound, before its level is set.
  void (*make)(SoundMaker& m);
};

/// The table, in the order the names are matched.
std::span<const SoundKind> soundKinds();
/// The kind a scene names; null for a name the table does not know.
const SoundKind* soundKindNamed(std::string_view kind);
/// The kind of a clip: its own `kind` when the table knows it, else by its name; a name the table
/// has no word for is a short beep, pitched by the name so that two of them sound different.
const SoundKind& soundKindOf(std::string_view clipName, std::string_view kind);

/// At most this many seconds are made of one clip; a longer loop repeats them.
constexpr float kMostMadeSeconds = 30;

/// A clip's sound, `length` seconds (at most kMostMadeSeconds) of mono at `rate`.
std::shared_ptr<const AudioSamples> makeClipSound(std::string_view clipName, std::string_view kind, float length,
                                                  int rate);

}  // namespace bus::engine
