#pragma once
// Reading a file the player or a designer hands the game (a scene, a prefab, an input script, a
// recording): only a regular file, and only up to a size, so that a FIFO cannot hang the game, a link
// to a device cannot read without end and a huge file cannot take the memory.

#include <cstddef>
#include <filesystem>
#include <string>

namespace bus::engine {

/// What a file may weigh. The shipped scenes are under 1 MB; a recording made in a window has a line a
/// frame, about 150 MB for the longest it may be (a day of frames).
inline constexpr std::size_t kMostSceneFileBytes = 16u << 20;
inline constexpr std::size_t kMostInputScriptBytes = 1u << 20;
inline constexpr std::size_t kMostRecordingBytes = 256u << 20;

/// Reads `file` whole into `text`. On failure `error` names the file and says what it is and what was
/// expected: "X: not a regular file but a FIFO; expected a recording", "X: 20000000 bytes, more than a
/// scene file may have (16777216)".
/// `kind` names what was expected ("scene file"); `missing` is the error for a file that is not there.
bool readTextFile(const std::filesystem::path& file, const std::string& kind, std::size_t mostBytes,
                  std::string& text, std::string& error, const std::string& missing = "no such file");

}  // namespace bus::engine
