// The frame record: what each channel writes, in frame order, and the input that drives what the
// record shows (overlay buttons by label, closing an ad).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ads/SimulatedAds.h"
#include "engine/input/InputEvent.h"
#include "platform/Overlay.h"
#include "platform/ReflectJson.h"
#include "platform/widgets/Text.h"
#include "support/TestScene.h"

namespace bus {
namespace {

using engine::TraceChannel;

// Holds both the mirror scene and the record it is compared with.
const std::filesystem::path kHere = std::filesystem::path(BUSGAME_SOURCE_DIR) / "tests" / "trace";

/// A runtime whose record of `channels` goes to `lines`.
struct Traced {
  test::TestScene t;
  std::vector<std::string> lines;
  // Uses EXPECT_TRUE because gtest's fatal ASSERT macros return a value-less `return`, which a
  // constructor does not allow.
  explicit Traced(const char* channels, engine::RuntimeOptions options = {}) : t(nullptr, std::move(options)) {
    std::uint32_t mask = 0;
    std::string error;
    EXPECT_TRUE(engine::Trace::parseChannels(channels, mask, error)) << error;
    // The sink captures `this`, so a Traced has to stay where it was built: a copied or moved one
    // would still write to the first one's `lines`.
    t.runtime().trace().open(mask, [this](const std::string& line) { lines.push_back(line); });
  }
  // Takes one line of input script: the first word picks the event and the rest are its arguments,
  // so `line` needs at least one word. The event is queued and takes effect in the next step.
  void push(const std::string& line) {
    std::vector<std::string> words;
    ASSERT_TRUE(engine::splitWords(line, words));
    engine::InputEvent e;
    std::string error;
    ASSERT_TRUE(engine::parseEvent(words[0], {words.begin() + 1, words.end()}, e, error)) << error;
    t.events().push(e);
  }
  // Ends the last line with a newline too, so that a search for text plus "\n" matches the end of
  // a line.
  std::string joined() const {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }
};

TEST(Trace, AMirrorSceneRecordsWhatTheReviewedRecordSays) {
  engine::RuntimeOptions options;
  options.sceneFolder = kHere;
  Traced r("render,texture", options);
  ASSERT_TRUE(r.t.runtime().loadSceneNow("mirror"));
  r.t.step(3);
  std::ifstream in(kHere / "mirror.trace");
  std::stringstream expected;
  expected << in.rdbuf();
  // A missing file reads as an empty string, which would equal an empty record; this check stops
  // the test from passing that way.
  ASSERT_FALSE(expected.str().empty());
  EXPECT_EQ(r.joined(), expected.str()) << "the record as it is now:\n" << r.joined();
}

/// Draws a score and a button, and counts the button's clicks.
class Board : public SceneComponent {
 public:
  int clicks = 0;
  void onOverlayDraw(Overlay& o) override {
    o.label({10, 20, 100, 30}, "Score 3");
    if (o.button({10, 60, 80, 30}, "Go")) ++clicks;
  }
};

TEST(Trace, TheOverlayChannelAndAButtonPressedByItsLabel) {
  Traced r("overlay");
  Board& board = r.t.object("Board").addComponent<Board>();
  r.t.step();
  EXPECT_EQ(r.lines, (std::vector<std::string>{"[1] overlay: label [10, 20, 100, 30] \"Score 3\"",
                                               "[1] overlay: button [10, 60, 80, 30] \"Go\""}));
  r.lines.clear();
  r.push("button Go");
  // No button has this label, so it must press nothing; the click count of 1 covers it as well.
  r.push("button \"No Such\"");
  r.t.step(2);
  EXPECT_EQ(board.clicks, 1) << "a press lasts its frame";
  EXPECT_EQ(r.lines[1], "[2] overlay: button [10, 60, 80, 30] \"Go\" clicked");
  EXPECT_EQ(r.lines[3], "[3] overlay: button [10, 60, 80, 30] \"Go\"");
}

TEST(Trace, ASceneLoadShowsTheSceneItReplaces) {
  Traced r("scene");
  // Called with the scene that is about to be replaced. An empty list adds no "before" line, which
  // is why the first load below records just one line.
  r.t.runtime().trace().setSnapshot([](const Scene& s) {
    std::vector<std::string> out;
    if (GameObject* o = s.find("Loading"))
      if (const Text* text = o->getComponent<Text>()) out.push_back("Loading = " + text->text);
    return out;
  });
  const Json doc = Json::parse(R"({"objects": [{"name": "Loading", "components": [{"Text": {"text": ""}}]}]})");
  ASSERT_TRUE(r.t.runtime().loadSceneDocument(doc, "Menu"));
  r.t.step();
  // The frame that presses the button shows the text and asks for the next scene.
  r.t.scene().find("Loading")->getComponent<Text>()->text = "Please Wait...";
  ASSERT_TRUE(r.t.runtime().loadSceneDocument(doc, "Menu"));
  EXPECT_EQ(r.lines, (std::vector<std::string>{"[0] scene: load \"Menu\"", "[1] scene: reload \"Menu\"",
                                               "[1] scene:   before: Loading = Please Wait..."}));
}

TEST(Trace, TheAdChannelFollowsTheSimulationsPatternWithoutIds) {
  Traced r("ads");
  engine::SimulatedAdsOptions ads;
  std::string error;
  // Half a second is 30 frames here: a load asked for in frame 1 answers in frame 31, and one
  // asked for after frame 40 answers in frame 70.
  ASSERT_TRUE(engine::parseAdsOptions("serving=fs,delay=0.5", ads, error)) << error;
  r.t.runtime().ads().setOptions(ads);
  r.t.load(Json::parse(R"({"objects": [{"name": "Ads", "components": [
      {"AdManager1": {"bannerAdId": "unit-b-1", "interstitialAdId": "unit-i-2"}}]}]})"));
  r.t.step(40);  // the interstitial's failed load, the banner's load
  r.t.runtime().ads().serving().createInterstitial("unit-i-2")->loadAd({});
  r.t.step(40);
  const std::string record = r.joined();
  // Both ids in the scene start with "unit-", so one search covers them.
  EXPECT_EQ(record.find("unit-"), std::string::npos) << record;
  const char* expected[] = {
      "[1] ads: serving: initialize",
      "[1] ads: serving: interstitial created",
      "[1] ads: serving: interstitial load",
      "[1] ads: serving: banner 1 created at the bottom",
      "[1] ads: serving: banner 1 load",
      "[2] ads: serving: initialized",
      "[31] ads: serving: interstitial failed to load",
      "[31] ads: serving: banner 1 loaded",
      // A call between frames carries the number of the frame before it.
      "[40] ads: serving: interstitial created",
      "[40] ads: serving: interstitial load",
      "[70] ads: serving: interstitial loaded",
  };
  // Each search starts at the previous match, so other lines may stand between the expected ones
  // but their order must hold. The added newline keeps "banner 1 load" from matching "banner 1
  // loaded".
  std::size_t at = 0;
  for (const char* line : expected) {
    std::size_t found = record.find(std::string(line) + "\n", at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\nin:\n" << record;
    at = found;
  }
}

// Runs the same script twice. The ad loads in frame 1 and is shown before frame 2, where a failing
// display is recorded. The close request goes in before frame 3, and "hidden" follows in frame 4.
TEST(Trace, AScriptClosesTheOpenInterstitialAndADisplayCanBeMadeToFail) {
  for (bool failing : {false, true}) {
    Traced r("ads");
    engine::SimulatedAdsOptions options;
    std::string error;
    ASSERT_TRUE(engine::parseAdsOptions(failing ? "delay=0,display=fail" : "delay=0", options, error)) << error;
    engine::SimulatedAds& ads = r.t.runtime().ads();
    ads.setOptions(options);
    ads.mediation().loadInterstitial("unit-m");
    r.t.step();
    ads.mediation().showInterstitial("unit-m");
    r.t.step();
    EXPECT_EQ(ads.openInterstitial().has_value(), !failing);
    // In the failing run nothing is open at this point, and the request must leave it so.
    r.push("close-ad");
    r.t.step(2);
    EXPECT_FALSE(ads.openInterstitial());
    const std::string record = r.joined();
    EXPECT_NE(record.find(failing ? "[2] ads: mediation: interstitial failed to display (the ad could not be displayed)"
                                  : "[4] ads: mediation: interstitial hidden"),
              std::string::npos)
        << record;
  }
}

TEST(Trace, ChannelsAndAdSettingsAreCheckedAsGiven) {
  struct Case {
    const char* text;
    bool ok;
  };
  // An empty list is refused, yet a trailing comma after a valid name is accepted.
  const Case channels[] = {{"all", true}, {"render,ads", true}, {"scene", true},
                           {"", false},   {"render,sound", false}, {"render,", true}};
  for (const Case& c : channels) {
    std::uint32_t mask = 0;
    std::string error;
    EXPECT_EQ(engine::Trace::parseChannels(c.text, mask, error), c.ok) << c.text << ": " << error;
  }
  // A pattern needs at least one letter and takes 's' and 'f' but not 'x'; a negative delay and an
  // unknown setting are refused too.
  const Case ads[] = {{"serving=ffs", true}, {"mediation=sf,delay=2,display=fail", true}, {"serving=", false},
                      {"serving=fx", false}, {"delay=-1", false},  {"volume=3", false}};
  for (const Case& c : ads) {
    engine::SimulatedAdsOptions o;
    std::string error;
    EXPECT_EQ(engine::parseAdsOptions(c.text, o, error), c.ok) << c.text << ": " << error;
  }
}

}  // namespace
}  // namespace bus
