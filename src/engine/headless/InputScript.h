#pragma once
// A timed script of input for headless runs, one event per line:
//
//   # a comment
//   <when> <action> <arguments>
//
// <when> is a frame number ("120", the first frame is 1) or seconds of unscaled time ("2.5s"): a
// time is due in the frame that ends nearest to it, so it holds when frames take the real time.
// Lines go in the order of their frames on the fixed clock.
// <action> <arguments> are the input stream's events (see engine/input/InputEvent.h), and also:
//   tap <Key>                    down in this frame, up in the next
// A script is a regular file of at most 1 MB. Lines for the same frame apply in order. The script is one writer of the input stream: its
// events reach the scene with the frame's other input, after the frame's onBegin calls. Examples:
//
//   1 down Canvas/Controls/Gas               hold the gas pedal from the first frame
//   2.5s tap C                               the next camera
//   4s type Canvas/Name "Ana \"B\""          a name with quotes in it
//   6s hit "Bus0(Clone)/Body" 8              a crash at 8 m/s, for the crash sound and the counts

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace bus::engine {

class Runtime;
class InputStream;

class InputScript {
 public:
  struct Event {
    /// The frame it is due in, or for a time the frame on the fixed clock (for the order).
    int frame = 1;
    /// Seconds of unscaled time, when the line gave a time.
    std::optional<double> seconds;
    /// The up of a tap: due in a frame after the one its down went in.
    bool afterPrevious = false;
    int line = 0;
    InputEvent event;
  };

  /// Parses a script; on failure `error` names the line and what is wrong.
  static bool parse(std::string_view text, float frameSeconds, InputScript& out, std::string& error);
  static bool load(const std::filesystem::path& file, float frameSeconds, InputScript& out,
                   std::string& error);

  /// Writes the events due in `frame`, which ends at `frameEnd` seconds of unscaled time after
  /// `frameSeconds`; frames are written in increasing order, and events in the script's order.
  void write(InputStream& stream, int frame, double frameEnd, float frameSeconds);
  /// Writes the events of the frame about to run to the runtime's stream: the input feed calls it.
  void apply(Runtime& runtime);
  /// The last frame that has an event.
  int lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
  const std::vector<Event>& events() const { return events_; }

 private:
  std::vector<Event> events_;
  std::size_t next_ = 0;
  int lastWritten_ = 0;
};

}  // namespace bus::engine
