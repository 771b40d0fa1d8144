// Recordings: every event reads back as written, and a damaged or newer file is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/input/Recording.h"

namespace bus {
namespace {

using engine::FrameInput;
using engine::InputEvent;
using Kind = InputEvent::Kind;

// Takes each event through the full round trip: formatted as a line, split into words, parsed and
// compared. The first word selects the kind and the rest are its arguments, so names with spaces
// and an empty text have to survive the splitting.
TEST(Recording, EveryKindOfEventReadsBackToTheBit) {
  // Fills in fields that the factory call leaves alone and returns the event, so that the table
  // below can be one constant array.
  auto with = [](InputEvent e, auto fill) {
    fill(e);
    return e;
  };
  // The values are hard ones for a text format: a third has no exact decimal form, 0.30000001f
  // needs all its digits, and one text holds quotes, a backslash, a line break and a byte that is
  // not valid UTF-8 there.
  const InputEvent events[] = {
      InputEvent::keyEvent(Key::LeftShift, true),
      InputEvent::keyEvent(Key::Alpha1, false),
      InputEvent::axisEvent("Mouse ScrollWheel", 0.1f),
      InputEvent::mouseEvent(2, true),
      InputEvent::pointerEvent({1.0f / 3, 719.5f}),
      InputEvent::touchEvent(3, TouchPhase::Canceled, {-0.0f, 1e-30f}),
      InputEvent::accelEvent({0.5f, 0, -1}),
      InputEvent::objectEvent(Kind::Press, "Canvas/Main Menu/Buy"),
      InputEvent::objectEvent(Kind::Down, "Canvas/Controls/Gas"),
      InputEvent::objectEvent(Kind::Up, "#odd"),
      with(InputEvent::objectEvent(Kind::Type, "Canvas/Name"),
           [](InputEvent& e) { e.text = "Ana \"B\"\\ \xe9\n"; }),
      with(InputEvent::objectEvent(Kind::Type, "Canvas/Name"), [](InputEvent& e) { e.text = ""; }),
      with(InputEvent::objectEvent(Kind::Choose, "Car"), [](InputEvent& e) { e.number = -1; }),
      with(InputEvent::objectEvent(Kind::Slide, "Volume"), [](InputEvent& e) { e.x = 0.30000001f; }),
      with(InputEvent::objectEvent(Kind::Hit, "Bus/Bumper"), [](InputEvent& e) { e.x = 12.5f; }),
      with(InputEvent::objectEvent(Kind::Ground, "Bus/WheelFL"),
           [](InputEvent& e) { e.down = true, e.x = 0.25f, e.y = -1.5f, e.text = "Grass Field"; }),
      with(InputEvent::objectEvent(Kind::Ground, "Bus/WheelFL"), [](InputEvent& e) { e.down = true, e.y = 3; }),
      InputEvent::objectEvent(Kind::Ground, "Bus/WheelRL"),
      InputEvent::objectEvent(Kind::OverlayButton, "Show Banner"),
      with(InputEvent{}, [](InputEvent& e) { e.kind = Kind::CloseAd; }),
  };
  for (const InputEvent& e : events) {
    std::string line = engine::formatEvent(e);
    std::vector<std::string> words;
    ASSERT_TRUE(engine::splitWords(line, words)) << line;
    ASSERT_FALSE(words.empty());
    InputEvent back;
    std::string error;
    ASSERT_TRUE(engine::parseEvent(words[0], {words.begin() + 1, words.end()}, back, error))
        << line << ": " << error;
    EXPECT_TRUE(back == e) << line;
    // Floats compare -0.0 and 0.0 as equal, so the comparison above cannot notice a lost sign.
    // Comparing the bytes of x does.
    EXPECT_EQ(std::memcmp(&back.x, &e.x, sizeof(float)), 0) << line << ": the sign of zero too";
  }
}

/// A recording as the writer makes it, of these frames (by default three of them).
std::string written(const std::vector<std::pair<int, FrameInput>>& frames = {
                        {5, {1.0f / 60, {InputEvent::keyEvent(Key::W, true)}}},
                        {6, {1.0f / 60, {}}},
                        {7, {0.05f, {InputEvent::objectEvent(Kind::Press, "Go")}}}}) {
  // The process id keeps test processes that run at the same time from sharing the file.
  auto file =
      std::filesystem::temp_directory_path() / ("busgame-recording-" + std::to_string(::getpid()) + ".txt");
  engine::RecordingWriter w;
  std::string error;
  engine::Recording header;
  header.scene = "Day Scene";
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
  // returns a string.
  EXPECT_TRUE(w.open(file, header, error)) << error;
  for (const auto& [number, input] : frames) w.frame(number, input);
  EXPECT_TRUE(w.finish(error)) << error;
  // Read only after finish(), when the recording is complete.
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(file);
  return text.str();
}

// Frames 5, 6 and 7 go in and come back as 1, 2 and 3. Frame 6 has no events and lasts 1/60 s like
// the one before it, so it gets no line, yet the reader still returns it with that time.
TEST(Recording, TheWriterNumbersFramesFromOneAndLeavesQuietFramesOut) {
  std::string text = written();
  engine::Recording r;
  std::string error;
  ASSERT_TRUE(engine::Recording::parse(text, r, error)) << error << "\n" << text;
  EXPECT_EQ(r.scene, "Day Scene");
  ASSERT_EQ(r.frameCount, 3);
  EXPECT_EQ(r.frame(1).events, std::vector<InputEvent>{InputEvent::keyEvent(Key::W, true)});
  EXPECT_TRUE(r.frame(2).events.empty());
  // A missing time becomes -1 and fails the comparison, where reading an empty optional directly
  // would be undefined.
  EXPECT_FLOAT_EQ(r.frame(2).seconds.value_or(-1), 1.0f / 60);
  EXPECT_FLOAT_EQ(r.frame(3).seconds.value_or(-1), 0.05f);
  EXPECT_FALSE(r.frame(4).seconds) << "nothing past the end";
  EXPECT_EQ(text.find("frame 2 "), std::string::npos) << "a frame like the one before takes no line";
}

TEST(Recording, ADamagedOrNewerRecordingIsRefusedSayingWhy) {
  const std::string good = written();
  auto replace = [&](const std::string& from, const std::string& to) {
    // Changes the first match only. If the text is not found, replace() throws because the
    // position is past the end, so a change of format cannot quietly leave a case with the good
    // text.
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  // An edit that leaves the text well formed, such as 0.05 to 0.06, can be caught only by the
  // check in the end line. One that breaks a rule, such as 0.05 to -1, is reported by that rule
  // and not as a failed check. Losing the last four characters still leaves an end line, so that
  // case fails the check, while losing the whole line counts as cut short.
  const Case cases[] = {
      {"newer", replace("recording 1", "recording 2"), "newer than this busgame reads"},
      {"not one", "hello\n", "line 1: not a busgame recording"},
      {"empty", "", "an empty file"},
      {"a changed event", replace("key W down", "key S down"), "the check does not match"},
      {"a changed time", replace("0.05", "0.06"), "the check does not match"},
      {"cut short", good.substr(0, good.find("end ")), "cut short"},
      {"cut in the end line", good.substr(0, good.size() - 4), "the check does not match"},
      {"after the end", good + "key W up\n", "text after the end line"},
      {"a bad event", replace("key W down", "key W sideways"), "expected: key <Key> down|up"},
      {"frames backwards", replace("frame 3 ", "frame 1 "), "frames out of order"},
      {"a bad time", replace("0.05", "-1"), "expected: frame <number> <seconds>"},
      {"a frame past a second", replace("0.05", "1.5"), "expected: frame <number> <seconds>"},
      {"a changed count", replace("end 3 ", "end 4 "), "the check does not match"},
  };
  for (const Case& c : cases) {
    engine::Recording r;
    std::string error;
    EXPECT_FALSE(engine::Recording::parse(c.text, r, error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << " gave: " << error;
  }
}

TEST(Recording, ALongQuietRunCostsALineAMinuteAndOnePastADayOfFramesIsRefused) {
  // The messages below give the numbers: 5184000 frames, a day at 60 a second, and 3600 quiet
  // frames, a minute of them.
  constexpr int kMost = engine::Recording::kMostFrames;
  // Both kinds of frame last 0.05 s, so a quiet one repeats the time before it and needs no line
  // for that.
  const FrameInput press{0.05f, {InputEvent::objectEvent(Kind::Press, "Go")}};
  const FrameInput quiet{0.05f, {}};
  // A day of frames, two of them with events, written as a run writes them, frame after frame.
  auto file =
      std::filesystem::temp_directory_path() / ("busgame-recording-day-" + std::to_string(::getpid()) + ".txt");
  engine::RecordingWriter w;
  std::string error;
  engine::Recording header;
  header.scene = "Day Scene";
  ASSERT_TRUE(w.open(file, header, error)) << error;
  for (int n = 1; n <= kMost; ++n) w.frame(n, n == 1 || n == kMost - 1 ? press : quiet);
  ASSERT_TRUE(w.finish(error)) << error;
  engine::Recording r;
  ASSERT_TRUE(engine::Recording::load(file, r, error)) << error;
  std::filesystem::remove(file);
  EXPECT_EQ(r.frameCount, kMost);
  // 5184000 / 3600 gives 1440 lines for the quiet stretches, and two more are allowed for the
  // presses.
  EXPECT_LE(r.lines.size(), static_cast<std::size_t>(kMost / engine::Recording::kMostQuietFrames + 2));
  engine::RecordingPlayer player(r);
  engine::InputStream stream;
  // Covers the frames around the second press, the last frame and one past the end. Only the press
  // may yield an event, and asking past the end has to yield nothing.
  for (int f : {kMost - 2, kMost - 1, kMost, kMost + 1}) {
    player.write(stream, f);
    EXPECT_EQ(stream.take().events.size(), f == kMost - 1 ? 1u : 0u) << f;
  }
  // Signed as a writer would sign them, and still refused, with the line and the reason.
  const std::pair<std::string, const char*> past[] = {
      {written({{1, press}, {kMost + 1, press}}), "line 7: frame 5184001 is past what a recording may have"},
      {written({{1, press}, {kMost + 1, quiet}}), "line 7: frame 5184001 is past what a recording may have"},
      {written({{1, press}, {engine::Recording::kMostQuietFrames + 2, press}}),
       "line 7: frame 3602 is more than 3600 frames past the line before"},
  };
  // The check matches in these texts, so the refusal comes from the limits. In the last one 3602 -
  // 1 = 3601, one frame over the allowed gap. The first two exceed that gap as well, but the limit
  // on the whole recording is the one reported.
  for (const auto& [text, expected] : past) {
    EXPECT_FALSE(engine::Recording::parse(text, r, error)) << text;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace bus
