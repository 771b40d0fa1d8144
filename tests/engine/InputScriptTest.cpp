/*
 * Checks the text form of scripted input, from parsing to what the scene sees. A script is parsed
 * against a frame length and then applied by the runtime's input feed once a frame, so the tests
 * step to a chosen frame and read the input state there. Malformed lines must fail in the parser
 * with a message, while a well-formed press on a missing object only leaves a log line when its
 * frame comes. The last test gives frames a longer time than the script was parsed for, which
 * separates lines written as frames from lines written in seconds.
 */
#include <gtest/gtest.h>

#include "engine/headless/InputScript.h"
#include "platform/Input.h"
#include "platform/ReflectJson.h"
#include "support/TestScene.h"

namespace bus {
namespace {

TEST(InputScript, RefusesBadLinesNamingThem) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"10 key Escape sideways", "line 1: expected: key <Key> down|up"},
      {"\n\nten tap H", "line 3: \"ten\" is not a frame number"},
      {"5 fly", "line 1: unknown action \"fly\""},
      {"5 axis \"Vertical 1", "line 1: unclosed quote"},
      {"0 tap H", "line 1:"},
      {"1 touch 0 began x 1", "expected: touch"},
      {"1 key Pause down", "expected: key"},
  };
  for (const auto& c : cases) {
    engine::InputScript s;
    std::string error;
    EXPECT_FALSE(engine::InputScript::parse(c.text, 1.0f / 60, s, error)) << c.text;
    // The expected text needs only to occur in the message, which may say more.
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(InputScript, PlaysKeysAxesTouchesAndPressesOnTheirFrames) {
  test::TestScene t;
  // Menu starts inactive, and the button's press activates it through MainUtility, which gives the
  // press a visible effect.
  t.load(Json::parse(R"({"objects": [
    {"name": "Main", "components": [{"MainUtility": {"exitMenu": {"ref": "Menu"}}}]},
    {"name": "Menu", "active": false},
    {"name": "Show", "components": [{"Button": {"onClick": [
      {"target": {"ref": "Main"}, "component": "MainUtility", "operation": "SetTrue", "arg": {"ref": "Menu"}}]}}]}]})"));
  engine::InputScript script;
  std::string error;
  // 0.1s at 1/60 s a frame is frame 6, the frame in which the key's release is checked below.
  ASSERT_TRUE(engine::InputScript::parse(R"(# a drive
2 key UpArrow down
2 axis "Mouse X" 0.5
3 touch 1 began 10 20
4 touch 1 moved 15 20
0.1s key UpArrow up
7 press Show
8 press Nowhere
)",
                                         1.0f / 60, script, error))
      << error;
  t.runtime().setInputFeed([&](engine::Runtime& rt) { script.apply(rt); });
  const Input& in = t.runtime().input();
  t.step(2);
  EXPECT_TRUE(in.getKeyDown(Key::UpArrow));
  EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.5f);
  t.step(1);
  EXPECT_TRUE(in.getKey(Key::UpArrow));
  EXPECT_FALSE(in.getKeyDown(Key::UpArrow));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
  t.step(1);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.getTouch(0).deltaPosition, (Vec2{5, 0}));
  // Frame 5 has no line for the finger, so a touch that is still down turns Stationary by itself.
  t.step(1);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
  t.step(1);
  EXPECT_TRUE(in.getKeyUp(Key::UpArrow));
  // find() passes over inactive objects, so it finds Menu only after the press in frame 7.
  EXPECT_FALSE(t.scene().find("Menu"));
  t.step(2);
  EXPECT_TRUE(t.scene().find("Menu")) << "the press called the bound operation";
  EXPECT_TRUE(t.log().contains("no active button or toggle at \"Nowhere\""));
}

TEST(InputScript, TimesAreDueByTheClockWhenFramesTakeTheRealTime) {
  test::TestScene t;
  engine::InputScript script;
  std::string error;
  // Written against sixtieths; played at ten frames a second, as a slow window would.
  ASSERT_TRUE(engine::InputScript::parse("2 key A down\n0.5s key UpArrow down\n0.7s tap Space\n", 1.0f / 60,
                                         script, error))
      << error;
  t.runtime().setInputFeed([&](engine::Runtime& rt) { script.apply(rt); });
  const Input& in = t.runtime().input();
  std::vector<std::string> seen;
  // 40 frames run past the thirtieth, so an event placed by the fixed clock would appear in the
  // list at the wrong frame instead of just being absent.
  for (int frame = 1; frame <= 40; ++frame) {
    // A given time serves one frame only, so it is set again before each step.
    t.events().setFrameSeconds(0.1f);
    t.step();
    std::string line = std::to_string(frame) + ":";
    if (in.getKeyDown(Key::UpArrow)) line += " up";
    if (in.getKeyDown(Key::A)) line += " a";
    if (in.getKeyDown(Key::Space)) line += " space";
    if (in.getKeyUp(Key::Space)) line += " space-up";
    // A line still ending in its colon saw no key event and is dropped.
    if (line.back() != ':') seen.push_back(line);
  }
  // A frame number stays a frame number; a time goes in the frame ending nearest it, not the one of
  // the fixed clock (the thirtieth), and a tap's up in the next frame.
  EXPECT_EQ(seen, (std::vector<std::string>{"2: a", "5: up", "7: space", "8: space-up"}));
}

}  // namespace
}  // namespace bus
