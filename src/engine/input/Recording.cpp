#include "engine/input/Recording.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sstream>

#include "engine/TextFile.h"

namespace bus::engine {

namespace {

constexpr std::string_view kMagic = "busgame recording";

/// FNV-1a over the bytes of each line and its line break.
std::uint32_t checkLine(std::uint32_t h, std::string_view line) {
  for (unsigned char c : line) h = (h ^ c) * 16777619u;
  return (h ^ static_cast<unsigned char>('\n')) * 16777619u;
}

std::string hex(std::uint32_t v) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

bool parseClock(const std::vector<std::string>& w, LocalDateTime& c) {
  if (w.size() != 3) return false;
  int y, mo, d, h, mi, s;
  char tail;
  if (std::sscanf(w[1].c_str(), "%d-%d-%d%c", &y, &mo, &d, &tail) != 3) return false;
  if (std::sscanf(w[2].c_str(), "%d:%d:%d%c", &h, &mi, &s, &tail) != 3) return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
    return false;
  if (y < 1 || y > 9999) return false;
  c = {y, mo, d, h, mi, s};
  return true;
}

/// Sets `problem` to `what` and fails, as every line's reader does.
bool failWith(std::string& problem, const std::string& what) {
  problem = what;
  return false;
}

/// The first line: what the file is, and a format this build reads.
bool readHeader(std::string_view line, const std::vector<std::string>& w, std::string& problem) {
  int version = 0;
  if (!line.starts_with(kMagic) || w.size() != 3 || !parseInt(w[2], version) || version < 1)
    return failWith(problem, "not a busgame recording");
  if (version > Recording::kVersion)
    return failWith(problem, "recorded in format " + std::to_string(version) +
                                 ", newer than this busgame reads (" + std::to_string(Recording::kVersion) +
                                 ")");
  return true;
}

/// The end line: the frame count, checked against the lines before it, and the check over them all.
bool readEnd(const std::vector<std::string>& w, std::uint32_t check, Recording& out, std::string& problem) {
  int frames = 0;
  if (w.size() != 3 || !parseInt(w[1], frames)) return failWith(problem, "expected: end <frames> <check>");
  if (w[2] != hex(checkLine(check, "end " + w[1])))
    return failWith(problem, "the check does not match: the recording is damaged");
  if (frames > Recording::kMostFrames)
    return failWith(problem, "claims " + w[1] + " frames, more than a recording may have (" +
                                 std::to_string(Recording::kMostFrames) + ", a day's)");
  if (frames < 0 || (!out.lines.empty() && frames < out.lines.back().frame))
    return failWith(problem, "the frame count does not match");
  if (frames - (out.lines.empty() ? 0 : out.lines.back().frame) > Recording::kMostQuietFrames)
    return failWith(problem, "claims " + w[1] + " frames, more than its lines hold (a line each " +
                                 std::to_string(Recording::kMostQuietFrames) + " frames at least)");
  out.frameCount = frames;
  return true;
}

/// Any other line: the scene, the clock, the screen, a frame, or an event of the frame before.
bool readLine(const std::vector<std::string>& w, Recording& out, bool& sawScene, std::string& problem) {
  if (w[0] == "scene") {
    if (w.size() != 2) return failWith(problem, "expected: scene <name>");
    out.scene = w[1];
    sawScene = true;
  } else if (w[0] == "clock") {
    if (!parseClock(w, out.clock)) return failWith(problem, "expected: clock YYYY-MM-DD HH:MM:SS");
  } else if (w[0] == "screen") {
    if (w.size() != 3 || !parseInt(w[1], out.screenWidth) || !parseInt(w[2], out.screenHeight) ||
        out.screenWidth < 1 || out.screenHeight < 1 || out.screenWidth > 16384 || out.screenHeight > 16384)
      return failWith(problem, "expected: screen <width> <height>");
  } else if (w[0] == "frame") {
    int n = 0;
    float s = 0;
    if (w.size() != 3 || !parseInt(w[1], n) || !parseFloat(w[2], s) || !(s >= 0 && s <= kLongestFrame))
      return failWith(problem, "expected: frame <number> <seconds>");
    if (n > Recording::kMostFrames)
      return failWith(problem, "frame " + w[1] + " is past what a recording may have (" +
                                   std::to_string(Recording::kMostFrames) + ")");
    if (n < 1 || (!out.lines.empty() && n <= out.lines.back().frame))
      return failWith(problem, "frames out of order");
    if (n - (out.lines.empty() ? 0 : out.lines.back().frame) > Recording::kMostQuietFrames)
      return failWith(problem, "frame " + w[1] + " is more than " +
                                   std::to_string(Recording::kMostQuietFrames) +
                                   " frames past the line before");
    out.lines.push_back({n, FrameInput{s, {}}});
  } else {
    if (out.lines.empty()) return failWith(problem, "an event before the first frame");
    InputEvent e;
    if (!parseEvent(w[0], std::vector<std::string>(w.begin() + 1, w.end()), e, problem)) return false;
    out.lines.back().input.events.push_back(std::move(e));
  }
  return true;
}

}  // namespace

bool Recording::parse(std::string_view text, Recording& out, std::string& error) {
  out = Recording{};
  std::uint32_t check = 2166136261u;
  std::size_t pos = 0;
  int lineNo = 0;
  bool ended = false, sawScene = false;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (ended) return fail("text after the end line");
    std::vector<std::string> w;
    if (!splitWords(line, w)) return fail("unclosed quote or bad escape");
    std::string problem;
    if (lineNo == 1) {
      if (!readHeader(line, w, problem)) return fail(problem);
      check = checkLine(check, line);
      continue;
    }
    if (w.empty()) return fail("an empty line");
    if (w[0] == "end") {
      if (!readEnd(w, check, out, problem)) return fail(problem);
      ended = true;
      continue;
    }
    check = checkLine(check, line);
    if (!readLine(w, out, sawScene, problem)) return fail(problem);
  }
  if (lineNo == 0) return error = "an empty file, not a recording", false;
  if (!ended) return error = "no end line: the recording was cut short", false;
  if (!sawScene) return error = "no scene line", false;
  return true;
}

FrameInput Recording::frame(int n) const {
  if (n < 1 || n > frameCount) return {};
  auto after =
      std::upper_bound(lines.begin(), lines.end(), n, [](int f, const Line& l) { return f < l.frame; });
  // Before the first line, a frame has no time of its own.
  if (after == lines.begin()) return {};
  const Line& line = *(after - 1);
  return line.frame == n ? line.input : FrameInput{line.input.seconds, {}};
}

bool Recording::load(const std::filesystem::path& file, Recording& out, std::string& error) {
  std::string text;
  if (!readTextFile(file, "recording", kMostRecordingBytes, text, error, "no such recording")) return false;
  if (!parse(text, out, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

bool RecordingWriter::open(const std::filesystem::path& file, const Recording& header, std::string& error) {
  file_ = file;
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = file.string() + ": cannot be written";
    return false;
  }
  char clock[40];
  const LocalDateTime& c = header.clock;
  std::snprintf(clock, sizeof clock, "clock %04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                c.minute, c.second);
  line(std::string(kMagic) + " " + std::to_string(Recording::kVersion));
  line("scene " + quoteWord(header.scene));
  line(clock);
  line("screen " + std::to_string(header.screenWidth) + " " + std::to_string(header.screenHeight));
  return true;
}

void RecordingWriter::line(const std::string& text) {
  check_ = checkLine(check_, text);
  out_ << text << '\n';
}

void RecordingWriter::frame(int number, const FrameInput& input) {
  if (!out_.is_open()) return;
  if (frames_ == 0) first_ = number - 1;
  frames_ = number - first_;
  if (input.events.empty() && input.seconds == lastSeconds_ && frames_ - lastLine_ < Recording::kMostQuietFrames)
    return;
  lastSeconds_ = input.seconds;
  lastLine_ = frames_;
  line("frame " + std::to_string(frames_) + " " + exactFloat(input.seconds.value_or(0)));
  for (const InputEvent& e : input.events) line(formatEvent(e));
}

bool RecordingWriter::finish(std::string& error) {
  if (!out_.is_open()) return true;
  const std::string end = "end " + std::to_string(frames_);
  out_ << end << " " << hex(checkLine(check_, end)) << '\n';
  out_.close();
  if (!out_) {
    error = file_.string() + ": the recording could not be written";
    return false;
  }
  return true;
}

void RecordingPlayer::write(InputStream& stream, int frame) const {
  if (frame < 1 || frame > frames()) return;
  FrameInput f = recording_.frame(frame);
  if (f.seconds) stream.setFrameSeconds(*f.seconds);
  for (InputEvent& e : f.events) stream.push(std::move(e));
}

}  // namespace bus::engine
