#pragma once
// Recordings from the game's sound folder (scenes/sounds): WAV through SDL, Ogg Vorbis through
// stb_vorbis. A file is read whole, once, and kept as samples at its own rate, mono or stereo.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/assets/AudioClip.h"

namespace bus::engine {

/// The largest sound file read, and the most its samples may take once decoded (about three minutes
/// of stereo at 44.1 kHz): a small compressed file can unpack to far more than it weighs.
constexpr std::size_t kMostSoundFileBytes = 32u << 20;
constexpr std::size_t kMostSoundBytes = 64u << 20;
/// What one game keeps of recordings in all.
constexpr std::size_t kMostLibraryBytes = 256u << 20;

/// A WAV or Ogg Vorbis file's samples, told apart by their content; null with `error` saying why.
std::shared_ptr<const AudioSamples> readSoundFile(const std::filesystem::path& file, std::string& error);

class SoundLibrary {
 public:
  /// Without a folder no clip has a recording.
  explicit SoundLibrary(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}

  struct Found {
    std::shared_ptr<const AudioSamples> recording;
    /// Why a file that was meant to play does not; empty when it plays or there was none.
    std::string error;
    std::filesystem::path file;
  };
  /// A clip's recording: the file the scene names for it (a plain file name in the folder), else the
  /// first of NAME.wav and NAME.ogg there. A clip with neither has none, and that is no error.
  Found find(std::string_view clipName, std::string_view file);
  const std::filesystem::path& folder() const { return folder_; }
  /// True the first time it is asked about a file, so that a bad file is reported once a run
  /// however often its scene loads.
  bool firstReport(const std::filesystem::path& file) { return reported_.insert(file).second; }

 private:
  Found read(const std::filesystem::path& path);

  std::filesystem::path folder_;
  /// Each file read once, what it held or why not.
  std::map<std::filesystem::path, Found> read_;
  std::size_t bytes_ = 0;
  std::set<std::filesystem::path> reported_;
};

}  // namespace bus::engine
