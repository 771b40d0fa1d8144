// The field watcher: which objects a watch names, what it prints, and only when the value changes.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/Watcher.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestScene.h"

namespace bus {
namespace {

using app::Watcher;

/// A bus with two wheels, a horn and a painted body, beside two siblings called "Cone".
const Json kScene = Json::parse(R"({
  "assets": {"materials": {"Paint": {"colors": {"_Color": [1, 0, 0]}, "floats": {"_Gloss": 0.5}}},
             "clips": {"Horn": {"length": 1}}},
  "objects": [
    {"name": "Bus", "components": [{"MeshRenderer": {"materials": ["Paint"]}}], "children": [
      {"name": "W1", "components": [{"WheelCollider": {}}]},
      {"name": "W2", "components": [{"WheelCollider": {}}]},
      {"name": "Horn", "components": [{"AudioSource": {"clip": "Horn"}}]}]},
    {"name": "Cones", "children": [{"name": "Cone"}, {"name": "Cone", "active": false}]}
  ]})");

struct Watched {
  test::TestScene t;
  Watcher watcher;
  explicit Watched(std::initializer_list<const char*> watches) {
    t.load(kScene);
    for (const char* s : watches) {
      std::string error;
      // A constructor cannot use ASSERT, which returns from the function, so a refused watch is
      // reported and the test carries on.
      EXPECT_TRUE(watcher.add(s, t.scene().registry(), error)) << error;
    }
  }
  /// Steps one frame and returns what the watcher printed for it.
  std::string frame() {
    // The scene steps before the watcher looks, so the first report is for frame 1 and already
    // includes what that step did.
    t.step();
    // A fresh stream each time, so the result holds this frame's lines alone and an empty string
    // means nothing was printed.
    std::ostringstream out;
    watcher.frame(t.scene(), t.time().frameCount, out);
    return out.str();
  }
};

TEST(Watcher, PrintsAValueWhenItFirstAppearsChangesOrGoes) {
  // Three watches give four lines, since `W?` matches both wheels; the lines follow the order of
  // the watches. The color is given three parts in the scene and prints with an alpha of 1.
  Watched w{"Bus/W?:WheelCollider.motorTorque", "Bus/Horn:AudioSource.playing", "Bus:material._Color"};
  EXPECT_EQ(w.frame(),
            "[1] watch: Bus/W1:WheelCollider.motorTorque = 0\n"
            "[1] watch: Bus/W2:WheelCollider.motorTorque = 0\n"
            "[1] watch: Bus/Horn:AudioSource.playing = false\n"
            "[1] watch: Bus:material._Color = [1, 0, 0, 1]\n");
  EXPECT_EQ(w.frame(), "") << "nothing changed";

  GameObject& bus = *w.t.scene().find("Bus");
  // At three decimals 0.0004 still reads 0, the same as the value last printed.
  bus.transform().find("W1")->gameObject().getComponent<WheelCollider>()->motorTorque = 0.0004f;
  EXPECT_EQ(w.frame(), "") << "a change below the printed precision";

  bus.transform().find("W1")->gameObject().getComponent<WheelCollider>()->motorTorque = 1234.5678f;
  bus.transform().find("Horn")->gameObject().getComponent<AudioSource>()->Play();
  bus.getComponent<MeshRenderer>()->material()->setColor({0, 0.5f, 0, 1});
  // The silent frames 2 and 3 count as well, so this is frame 4. The torque 1234.5678 is rounded
  // to 1234.568, and the wheel left alone prints nothing.
  EXPECT_EQ(w.frame(),
            "[4] watch: Bus/W1:WheelCollider.motorTorque = 1234.568\n"
            "[4] watch: Bus/Horn:AudioSource.playing = true\n"
            "[4] watch: Bus:material._Color = [0, 0.5, 0, 1]\n");

  // Destroyed at once, not at the end of a frame, so the next look no longer finds the wheel. Its
  // line then says so in place of a value.
  w.t.scene().destroyImmediate(bus.transform().find("W2")->gameObject());
  EXPECT_EQ(w.frame(), "[5] watch: Bus/W2:WheelCollider.motorTorque gone\n");
}

TEST(Watcher, PathPatternsNameObjectsInTreeOrder) {
  struct Case {
    const char* pattern;
    std::string labels;  // the objects whose active state is printed, in order
  };
  const Case cases[] = {
      {"Bus/W1", "Bus/W1"},
      {"Bus/W*", "Bus/W1 Bus/W2"},
      {"*/?1", "Bus/W1"},
      {"Cones/Cone", "Cones/Cone Cones/Cone#2"},  // same-named siblings are told apart
      {"**/Cone", "Cones/Cone Cones/Cone#2"},
      {"Bus/**", "Bus/W1 Bus/W2 Bus/Horn"},  // below Bus, as in other globs
      {"**", "Bus Bus/W1 Bus/W2 Bus/Horn Cones Cones/Cone Cones/Cone#2"},
      {"Bus/W1/*", ""},
      {"Truck*", ""},
  };
  for (const Case& c : cases) {
    // A new scene and watcher for each case, so every match counts as newly seen and prints on the
    // first frame.
    Watched w{};
    std::string error;
    ASSERT_TRUE(w.watcher.add(std::string(c.pattern) + ":active", w.t.scene().registry(), error)) << error;
    std::istringstream printed(w.frame());
    std::string labels;
    for (std::string line; std::getline(printed, line);) {
      // The 7 is the length of "watch: ". From "[1] watch: Bus/W1:active = true" the cut up to
      // ":active" leaves "Bus/W1".
      std::size_t from = line.find("watch: ") + 7;
      labels += (labels.empty() ? "" : " ") + line.substr(from, line.find(":active") - from);
    }
    EXPECT_EQ(labels, c.labels) << c.pattern;
    // A pattern that matches no object is still accepted by `add`; it is listed by `unmatched()`
    // after the frame has run.
    EXPECT_EQ(w.watcher.unmatched().empty(), !c.labels.empty()) << c.pattern;
  }
}

TEST(Watcher, ObjectStateAndWholeComponents) {
  // A path alone watches the object's own state, such as active, position and rotation; a path
  // with just a class watches that component's fields.
  Watched w{"Cones/*", "Bus/Horn:AudioSource"};
  std::string first = w.frame();
  EXPECT_NE(first.find("Cones/Cone:active = true\n"), std::string::npos) << first;
  EXPECT_NE(first.find("Cones/Cone#2:active = false\n"), std::string::npos) << first;
  EXPECT_NE(first.find("Cones/Cone:position = [0, 0, 0]\n"), std::string::npos) << first;
  EXPECT_NE(first.find("Cones/Cone:rotation = [0, 0, 0]\n"), std::string::npos) << first;
  EXPECT_NE(first.find("Bus/Horn:AudioSource.enabled = true\n"), std::string::npos) << first;
  EXPECT_NE(first.find("Bus/Horn:AudioSource.clip = \"Horn\"\n"), std::string::npos) << first;
  EXPECT_NE(first.find("Bus/Horn:AudioSource.pitch = 1\n"), std::string::npos) << first;

  w.t.scene().find("Cones")->setActive(false);
  // Only the first cone changes: its own flag is still on, but its parent is now off. The second
  // is off by its own flag and still reads false, so it prints nothing.
  EXPECT_EQ(w.frame(), "[2] watch: Cones/Cone:active = \"parent inactive\"\n");
}

TEST(Watcher, RefusesWatchesThatNameNothingKnown) {
  // The registry is enough to judge a watch, with no scene loaded: class and field names are
  // checked, while whether an object exists is not. That is why "Bus:Camera" passes here.
  const Registry& registry = test::gameRegistry();
  struct Case {
    const char* watch;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {"Bus/W1:WheelCollider.motorTorque", ""},
      {"Bus/W1:WheelCollider.enabled", ""},
      {"Bus/W1:WheelCollider.rpm", ""},
      {"Bus:Camera", ""},
      {"Bus:material[1]._Color", ""},
      {"Bus:Wheel.motorTorque", "no component class \"Wheel\""},
      {"Bus:WheelCollider.torque", "WheelCollider has no field \"torque\""},
      {"Bus//W1", "empty part"},
      {":active", "empty part"},
      {"Bus:material.", "write material.property"},
      {"Bus:material[x]._Color", "write material[N].property"},
  };
  for (const Case& c : cases) {
    Watcher watcher;
    std::string error;
    bool ok = watcher.add(c.watch, registry, error);
    EXPECT_EQ(ok, *c.error == 0) << c.watch << ": " << error;
    if (*c.error) {
      // Looks for a part of the message, so the full text may say more than the case lists.
      EXPECT_NE(error.find(c.error), std::string::npos) << c.watch << ": " << error;
    }
  }
}

TEST(Watcher, ShowsAdIdsOnlyAsSetOrNot) {
  test::TestScene t;
  // The ad manager names its object after itself once it begins.
  t.load(Json::parse(R"({"objects": [{"name": "Ads", "components": [
      {"AdManager1": {"bannerAdId": "unit-banner-123"}}, {"Interstitial": {"adUnitId": "unit-inter-456"}}]}]})"));
  Watcher watcher;
  std::string error;
  // Both watches use the name the object takes once the manager begins, not the "Ads" it has in
  // the scene text.
  ASSERT_TRUE(watcher.add("AdManager1:AdManager1", t.scene().registry(), error)) << error;
  ASSERT_TRUE(watcher.add("AdManager1:Interstitial.adUnitId", t.scene().registry(), error)) << error;
  t.step();
  std::ostringstream out;
  watcher.frame(t.scene(), 1, out);
  // An id that is set prints as a fixed word, while an unset one prints as empty text, so a
  // missing id can still be noticed.
  EXPECT_NE(out.str().find("AdManager1:AdManager1.bannerAdId = \"(hidden)\"\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("AdManager1:AdManager1.interstitialAdId = \"\"\n"), std::string::npos) << "unset shows as unset";
  EXPECT_NE(out.str().find("AdManager1:Interstitial.adUnitId = \"(hidden)\"\n"), std::string::npos) << out.str();
  // Both ids in the scene start with "unit-", so this one search covers them wherever they might
  // be printed.
  EXPECT_EQ(out.str().find("unit-"), std::string::npos) << out.str();

  // A mistyped id is refused without being repeated.
  test::TestScene bad;
  // The id is a number where text is expected, so the whole document is refused.
  EXPECT_FALSE(bad.runtime().loadSceneDocument(
      Json::parse(R"({"objects": [{"name": "Ads", "components": [{"AdManager1": {"bannerAdId": 98765}}]}]})"), "Bad"));
  // At least one log entry must name the field, so the mistake can be found, while the value
  // itself may appear in none.
  bool named = false;
  for (const auto& line : bad.log().entries()) {
    EXPECT_EQ(line.message.find("98765"), std::string::npos) << line.message;
    named = named || line.message.find("bannerAdId") != std::string::npos;
  }
  EXPECT_TRUE(named);
}

TEST(Watcher, FormatsNumbersReadably) {
  // Fractions are rounded to three decimals and lose their trailing zeros, so 1.23456 gives 1.235
  // and 2.0 gives 2. A tiny negative number prints as 0 without a minus sign, and the same
  // rounding reaches numbers inside arrays and objects.
  const std::pair<Json, const char*> cases[] = {
      {Json(1.23456f), "1.235"},
      {Json(-0.0001f), "0"},
      {Json(2.0f), "2"},
      {Json(4500.0f), "4500"},
      {Json(1e12), "1e+12"},
      {Json(std::nan("")), "nan"},
      {Json(7), "7"},
      {Json("a\"b"), "\"a\\\"b\""},
      {Json::array({0.1f, -2.5f}), "[0.1, -2.5]"},
      {Json{{"offset", Json::array({0.25f, 0})}}, "{\"offset\": [0.25, 0]}"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Watcher::format(value), text) << value.dump();
}

}  // namespace
}  // namespace bus
