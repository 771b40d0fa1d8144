#pragma once
// A run's input stream saved to a file and played back: every frame's events and time, with the
// scene the run started on, its clock and its screen, so that a replay on a fresh save in a fresh
// process ends with the same store and the same log. The file is text, line by line:
//
//   busgame recording 1                    the format's version
//   scene "Profile"                        the scene the run started on
//   clock 2026-06-01 08:00:00              the local clock at the first frame
//   screen 1280 720                        the screen's size in pixels
//   frame 1 0.0166666675                   frame 1 takes 1/60 s; then its events, one a line:
//   press Canvas/Submit                      the input stream's events (engine/input/InputEvent.h)
//   frame 240 0.0166666675                 frames left out have no events and the last time;
//                                          a quiet run still has a line each minute of frames
//   frame 241 0                            a frame takes 0 … 1 s: a real clock may repeat an instant
//   end 7000 1c9f03a2                      the number of frames, and a check of all the above
//
// A file that is cut short, edited or damaged fails the check and is refused; so is a file of a
// newer version than this program reads, one larger than 256 MB, and one that claims more than a day
// of frames or more frames than its lines hold.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputStream.h"
#include "platform/Time.h"

namespace bus::engine {

struct Recording {
  static constexpr int kVersion = 1;
  /// A day at 60 frames a second: a longer claim is an edited file, which would replay for hours.
  static constexpr int kMostFrames = 86'400 * 60;
  /// A recording has a line at least once a minute of frames, so that its length is bounded by its size:
  /// a frame or the end further than this past the line before is refused.
  static constexpr int kMostQuietFrames = 3'600;

  std::string scene;
  LocalDateTime clock;
  int screenWidth = 1280, screenHeight = 720;
  /// How many frames the run had.
  int frameCount = 0;
  /// A frame that has a line in the file: its events and seconds, which the frames after it keep.
  struct Line {
    int frame = 0;
    FrameInput input;
  };
  /// In frame order. Only the frames with a line are held, so a long quiet run costs no memory.
  std::vector<Line> lines;

  /// Frame `n`'s time and events (frame 1 first); nothing past the end.
  FrameInput frame(int n) const;

  /// Reads a recording; on failure `error` says what is wrong, naming the line.
  static bool parse(std::string_view text, Recording& out, std::string& error);
  static bool load(const std::filesystem::path& file, Recording& out, std::string& error);
};

/// Writes a recording as the run goes, a frame at a time.
class RecordingWriter {
 public:
  /// Creates the file and writes the header; false with `error` when it cannot be written.
  bool open(const std::filesystem::path& file, const Recording& header, std::string& error);
  /// One frame, numbered as the runtime numbers it; the first frame written becomes frame 1.
  void frame(int number, const FrameInput& input);
  /// Writes the end line and closes the file; false with `error` when something was not written.
  bool finish(std::string& error);
  bool isOpen() const { return out_.is_open(); }

 private:
  void line(const std::string& text);

  std::filesystem::path file_;
  std::ofstream out_;
  std::uint32_t check_ = 2166136261u;
  int first_ = 0, frames_ = 0, lastLine_ = 0;
  std::optional<float> lastSeconds_;
};

/// Plays a recording into the input stream, a frame at a time.
class RecordingPlayer {
 public:
  explicit RecordingPlayer(const Recording& recording) : recording_(recording) {}
  /// Writes frame `frame`'s events and time; nothing past the recording's end.
  void write(InputStream& stream, int frame) const;
  int frames() const { return recording_.frameCount; }

 private:
  const Recording& recording_;
};

}  // namespace bus::engine
