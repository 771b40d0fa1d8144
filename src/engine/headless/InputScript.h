#pragma once
// A timed script of input for headless runs, one event per line:
//
//   # a comment
//   <when> <action> <arguments>
//
// <when> is a frame number ("120", the first frame is 1) or seconds of unscaled time ("2.5s").
// Actions:
//   key <Key> down|up            hold or release a key ("Escape", "H", "Space", "UpArrow", "1")
//   tap <Key>                    down in this frame, up in the next
//   axis "<Name>" <value>        a named axis keeps the value until changed ("Vertical", "Mouse X")
//   mouse <0|1|2> down|up        a mouse button
//   pointer <x> <y>              the mouse position, pixels from the bottom-left corner
//   touch <id> began|moved|stationary|ended|canceled <x> <y>
//   accel <x> <y> <z>            the accelerometer, in units of gravity
//   press <Object/Path>          clicks the button (or toggle) on that object, as a finger would
//   down <Object/Path>           a finger goes down on the object's pointer events (held pedals)
//   up <Object/Path>             ... and comes up again
//   type <Object/Path> "<text>"  types a text into the input field and leaves it
//   choose <Object/Path> <n>     picks option n of the drop-down list
//   slide <Object/Path> <value>  drags the slider to the value
// Words with spaces are written in double quotes. Lines for the same frame apply in order.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"

namespace bus::engine {

class Runtime;

class InputScript {
 public:
  struct Event {
    int frame = 1;
    int line = 0;
    std::string action;
    std::vector<std::string> args;
  };

  /// Parses a script; on failure `error` names the line and what is wrong.
  static bool parse(std::string_view text, float frameSeconds, InputScript& out, std::string& error);
  static bool load(const std::filesystem::path& file, float frameSeconds, InputScript& out,
                   std::string& error);

  /// Sets the input of the frame about to run; the runtime's input feed calls it.
  void apply(Runtime& runtime);
  /// The last frame that has an event.
  int lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
  const std::vector<Event>& events() const { return events_; }

 private:
  void run(const Event& e, Runtime& runtime);
  void widgetAction(const Event& e, Runtime& runtime);

  std::vector<Event> events_;
  std::size_t next_ = 0;
  std::map<int, Touch> touches_;
  std::vector<Key> releaseNext_;
};

}  // namespace bus::engine
