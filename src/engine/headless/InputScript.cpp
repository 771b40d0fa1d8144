/*
 * Turns script text into a list of events sorted by frame, then hands them to the input stream as
 * their frames come up. Loading reads the file and passes its text to the parser; at run time
 * `apply` works out the coming frame's number and end, and `write` pushes what is due. A cursor
 * into the sorted list only moves forward, so each event is pushed once and one that is not yet
 * due holds back those behind it.
 */
#include "engine/headless/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/Runtime.h"
#include "engine/TextFile.h"

namespace bus::engine {

// On failure `out` keeps the events of the lines before the bad one, still unsorted.
bool InputScript::parse(std::string_view text, float frameSeconds, InputScript& out, std::string& error) {
  out = InputScript{};
  std::size_t lineNo = 0, pos = 0;
  while (pos <= text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    const std::string at = "line " + std::to_string(lineNo) + ": ";
    std::vector<std::string> words;
    if (!splitWords(line, words)) {
      error = at + "unclosed quote or bad escape";
      return false;
    }
    if (words.empty()) continue;
    Event e;
    e.line = static_cast<int>(lineNo);
    const std::string& when = words[0];
    float seconds;
    if (when.size() > 1 && when.back() == 's' &&
        parseFloat(std::string_view(when).substr(0, when.size() - 1), seconds) && seconds >= 0) {
      double frame = std::round(static_cast<double>(seconds) / frameSeconds);
      // Negated so that NaN and infinity fail too; the limit leaves room for the extra frame a tap
      // adds.
      if (!(frame < std::numeric_limits<int>::max() - 1)) {
        error = at + "\"" + when + "\" is later than a run can go";
        return false;
      }
      // At 1/60 s a frame, "2.5s" gives frame 150; "0s" rounds to 0 and is lifted to the first
      // frame.
      e.frame = std::max(1, static_cast<int>(frame));
      e.seconds = seconds;
    } else if (!parseInt(when, e.frame) || e.frame < 1 || e.frame == std::numeric_limits<int>::max()) {
      error = at + "\"" + when + "\" is not a frame number or a time like 2.5s";
      return false;
    }
    if (words.size() < 2) {
      error = at + "no action";
      return false;
    }
    std::vector<std::string> args(words.begin() + 2, words.end());
    std::string problem;
    if (words[1] == "tap") {
      if (args.size() != 1 || !parseKey(args[0], e.event.key)) {
        error = at + (args.size() == 1 ? "unknown key \"" + args[0] + "\"; " : std::string()) +
                "expected: tap <Key>";
        return false;
      }
      e.event.kind = InputEvent::Kind::Key;
      e.event.down = true;
      out.events_.push_back(e);
      // The same event is reused for the release. A timed tap keeps its `seconds`, so both halves
      // come due together and `afterPrevious` is what parts them.
      e.frame += 1;
      e.afterPrevious = true;
      e.event.down = false;
    } else if (!parseEvent(words[1], args, e.event, problem)) {
      error = at + problem;
      return false;
    }
    out.events_.push_back(std::move(e));
    if (end == text.size()) break;
  }
  // Stable, so that lines sharing a frame keep their script order.
  std::stable_sort(out.events_.begin(), out.events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return true;
}

bool InputScript::load(const std::filesystem::path& file, float frameSeconds, InputScript& out,
                       std::string& error) {
  std::string text;
  if (!readTextFile(file, "input script", kMostInputScriptBytes, text, error, "cannot be read")) return false;
  if (!parse(text, frameSeconds, out, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

void InputScript::write(InputStream& stream, int frame, double frameEnd, float frameSeconds) {
  for (; next_ < events_.size(); ++next_) {
    const Event& e = events_[next_];
    // The frame whose end is nearest the time, the later one on a tie, as rounding on a fixed clock.
    bool due = e.seconds ? frameEnd > *e.seconds - frameSeconds / 2.0 : e.frame <= frame;
    // Stopping here, not skipping ahead, keeps the order: a release that must wait also delays
    // what follows it.
    if (!due || (e.afterPrevious && frame <= lastWritten_)) break;
    stream.push(e.event);
    lastWritten_ = frame;
  }
}

void InputScript::apply(Runtime& runtime) {
  // Read once, so that the frame's end and the half-frame tolerance in `write` rest on the same
  // length.
  float seconds = runtime.nextFrameSeconds();
  write(runtime.inputStream(), runtime.time().frameCount + 1,
        static_cast<double>(runtime.time().unscaledTime) + seconds, seconds);
}

}  // namespace bus::engine
