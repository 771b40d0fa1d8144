// Scene files: what they configure, and how a bad one is refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/Reflect.h"
#include "platform/ReflectJson.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// Values follow the order of EnumNames<Mode>::names below: "On" is names[1] and Mode::On is 1.
// Adding or reordering an enumerator means changing both lists together.
enum class Mode { Off, On };
}  // namespace
// The specialisation has to sit in bus itself, since C++ does not let the unnamed namespace inside
// it specialise a template of the outer one. That is why the unnamed namespace closes above and
// opens again below.
template <>
struct EnumNames<Mode> {
  // This text reaches the user: a bad value is refused with "expected Mode", which a case further
  // down looks for.
  static constexpr const char* type = "Mode";
  static constexpr std::array names{"Off", "On"};
};
namespace {

// A component with one member for each kind of value the tests load: numbers, text, a vector, an
// enum, a list, a reference and a list of references. The defaults of count, speed, label and mode
// differ from what the first test loads (1 against 4, 0.5 against 2), so a field the loader
// skipped would show.
class Configured : public SceneComponent {
 public:
  int count = 1;
  float speed = 0.5f;
  std::string label = "x";
  Vec3 offset;
  Mode mode = Mode::Off;
  std::vector<float> gears;
  Ref<GameObject> other;
  std::vector<Ref<Transform>> wheels;
  // The three members from here on are left out of describe(), so a scene file cannot set them.
  // They change through Call, Say and Aim, which makes them evidence that a binding ran.
  int calls = 0;
  std::string lastArg;
  Transform* aimedAt = nullptr;
  void Call() { ++calls; }
  void Aim(Transform* at) { aimedAt = at; }
  void Say(std::string s) { lastArg = std::move(s); }
  // The strings are the keys a scene file must spell exactly; "cnt" for "count" is refused. The
  // three operations differ in their parameter (none, a string, a Transform pointer) so that each
  // way of passing "arg" is covered.
  static void describe(ClassBuilder<Configured>& c) {
    c.field("count", &Configured::count)
        .field("speed", &Configured::speed)
        .field("label", &Configured::label)
        .field("offset", &Configured::offset)
        .field("mode", &Configured::mode)
        .field("gears", &Configured::gears)
        .field("other", &Configured::other)
        .field("wheels", &Configured::wheels)
        .op("Call", &Configured::Call)
        .op("Say", &Configured::Say)
        .op("Aim", &Configured::Aim);
  }
};

// Built on the first call and then shared by the tests. The static storage matters because a
// TestScene is handed the address, not a copy. With two classes registered, a name such as "Nope"
// is certain to be unknown.
const Registry& registry() {
  static const Registry r = [] {
    Registry reg;
    reg.add<Configured>("Configured");
    reg.add<Button>("Button");
    return reg;
  }();
  return r;
}

// One document carries every kind of field plus three button bindings. The references run both
// ways: Bus names "Ui/Go", which comes later in the file, and the button in Ui names Bus, which
// came earlier. So a reference may point at an object that the file has not described yet.
TEST(SceneFile, SetsFieldsReferencesAndBindings) {
  test::TestScene t(&registry());
  t.load(Json::parse(R"({
    "objects": [
      {"name": "Bus", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"Configured": {"count": 4, "speed": 2, "label": "hi", "offset": [0, 1, 0], "mode": "On",
                                       "gears": [1.5, 2], "other": {"ref": "Ui/Go"},
                                       "wheels": [{"ref": "Bus/Wheel"}, {"ref": "Nowhere"}]}}],
       "children": [{"name": "Wheel", "position": [0, 0, 1]}]},
      {"name": "Ui", "children": [
        {"name": "Go", "components": [{"Button": {"onClick": [
          {"target": {"ref": "Bus"}, "component": "Configured", "operation": "Call"},
          {"target": {"ref": "Bus"}, "component": "Configured", "operation": "Say", "arg": "go"},
          {"target": {"ref": "Bus"}, "component": "Configured", "operation": "Aim", "arg": {"ref": "Bus/Wheel"}}]}}]}]}
    ]})"));
  // Asserted rather than expected, because the pointer is used right after and a null one would
  // crash the test program instead of failing this test.
  GameObject* bus = t.scene().find("Bus");
  ASSERT_NE(bus, nullptr);
  auto* c = bus->getComponent<Configured>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(bus->tag(), "Player");
  EXPECT_EQ(c->count, 4);
  EXPECT_FLOAT_EQ(c->speed, 2);
  EXPECT_EQ(c->label, "hi");
  EXPECT_EQ(c->offset, (Vec3{0, 1, 0}));
  EXPECT_EQ(c->mode, Mode::On);
  EXPECT_EQ(c->gears, (std::vector<float>{1.5f, 2}));
  EXPECT_EQ(c->other.get(), t.scene().find("Ui/Go"));
  // The unresolved "Nowhere" keeps its place in the list, so the size stays 2 and later entries
  // would not shift down. The assert also guards the two index reads below.
  ASSERT_EQ(c->wheels.size(), 2u);
  ASSERT_TRUE(c->wheels[0]);
  // Bus stands at x 1 and the wheel one unit along its local z. The 90 degree yaw turns (0, 0, 1)
  // into (1, 0, 0), so the wheel ends at 1 + 1 = 2. The tolerance is there for the rounding in the
  // rotation.
  EXPECT_NEAR(c->wheels[0]->position().x, 2, 1e-5)
      << "the child's local z turns into world x under a 90 degree yaw";
  EXPECT_FALSE(c->wheels[1]) << "a missing reference loads as empty";
  // A missing reference is reported by its path in the log, but the rest of the file still loads.
  EXPECT_TRUE(t.log().contains("Nowhere"));

  // One press runs all three bindings of the button. The counter must read exactly 1, so a binding
  // that was registered or run twice would be caught too.
  t.scene().find("Ui/Go")->getComponent<Button>()->press();
  EXPECT_EQ(c->calls, 1);
  EXPECT_EQ(c->lastArg, "go");
  EXPECT_EQ(c->aimedAt, &t.scene().find("Bus/Wheel")->transform()) << "an object path passes its transform";
}

// Every document here is valid JSON that breaks one rule of the scene format. A refusal has four
// parts, checked in the loop: the load returns false, the log gives the reason, the log names the
// file, and the previous scene is still there.
TEST(SceneFile, RefusesBadFilesNamingTheEntry) {
  struct Case {
    const char* doc;
    // A fragment to find in the log, not the whole message. Where it includes a path, such as "A >
    // components[0] Configured.cnt", the path is part of what is tested.
    const char* expected;
  };
  // The cases run from component and field errors through bindings to object entries and the top
  // level. In the three Button cases object A has no Configured component, yet the refusal is
  // about the operation or its argument, so these are checked against the registered class and not
  // against the target. A plain "A" is no transform; the first test shows the accepted form,
  // {"ref": "Bus/Wheel"}. An object without a name is identified by its index, objects[0].
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"Nope": {}}]}]})", "unknown component \"Nope\""},
      {R"({"objects": [{"name": "A", "components": [{"Configured": {"cnt": 1}}]}]})",
       "A > components[0] Configured.cnt: unknown field"},
      {R"({"objects": [{"name": "A", "components": [{"Configured": {"count": "many"}}]}]})",
       "Configured.count: expected int"},
      {R"({"objects": [{"name": "A", "components": [{"Configured": {"count": 1.5}}]}]})", "expected int"},
      {R"({"objects": [{"name": "A", "components": [{"Configured": {"mode": "Sideways"}}]}]})",
       "expected Mode"},
      {R"({"objects": [{"name": "A", "components": [{"Configured": {"offset": [1, 2]}}]}]})",
       "expected Vec3"},
      {R"({"objects": [{"name": "A", "components": [{"Configured": {"other": "A"}}]}]})",
       "expected ref<object>"},
      {R"({"objects": [{"name": "A", "components": [{"Button": {"onClick": [{"target": {"ref": "A"}, "component": "Configured", "operation": "Fly"}]}}]}]})",
       "unknown operation \"Configured.Fly\""},
      {R"({"objects": [{"name": "A", "components": [{"Button": {"onClick": [{"target": {"ref": "A"}, "component": "Configured", "operation": "Say", "arg": 3}]}}]}]})",
       "is not a string"},
      {R"({"objects": [{"name": "A", "components": [{"Button": {"onClick": [{"target": {"ref": "A"}, "component": "Configured", "operation": "Aim", "arg": "A"}]}}]}]})",
       "is not a transform"},
      {R"({"objects": [{"name": "A", "colour": "red"}]})", "A: unknown entry \"colour\""},
      {R"({"objects": [{"tag": "x"}]})", "objects[0]: an object needs a \"name\""},
      {R"({"objects": [{"name": "A", "position": "here"}]})", "malformed \"position\""},
      {R"({"things": []})", "unknown entry \"things\""},
      {R"([1, 2])", "a scene file is a JSON object"},
  };
  for (const auto& c : cases) {
    // A new scene for each case gives it a new log, so a message from an earlier case cannot
    // satisfy this one.
    test::TestScene t(&registry());
    t.load(Json::parse(R"({"objects": [{"name": "Before"}]})"), "Before");
    EXPECT_FALSE(t.runtime().loadSceneDocument(Json::parse(c.doc), "bad.json")) << c.doc;
    // The failure text shows the last log message, to see at once what was said instead. The test
    // for an empty log is needed because back() on an empty container is undefined.
    EXPECT_TRUE(t.log().contains(c.expected))
        << c.doc << "\nwanted: " << c.expected
        << "\ngot: " << (t.log().entries().empty() ? "" : t.log().entries().back().message);
    EXPECT_TRUE(t.log().contains("bad.json")) << c.doc;
    EXPECT_NE(t.scene().find("Before"), nullptr) << "a refused file leaves the scene as it was: " << c.doc;
  }
}

TEST(SceneFile, ReadsAssetsAndRefusesUnknownOnes) {
  // No registry is passed, unlike above, as this scene uses MeshRenderer and AudioSource, which
  // registry() does not hold.
  test::TestScene t;
  t.load(Json::parse(R"({
    "assets": {"materials": {"Lamp": {"floats": {"_Intensity": 0.5}, "colors": {"_Color": [1, 0, 0]}},
                             "Mirror": {"textures": {"_ReflectionTex": null}, "scales": {"_MainTex": [2, 3]}}},
               "clips": {"Engine": {"length": 2}}},
    "objects": [{"name": "A", "components": [{"MeshRenderer": {"materials": ["Lamp", "Mirror"]}},
                                             {"AudioSource": {"clip": "Engine", "loop": true}}]}]})"));
  // This is the check on the audio part: the clip is not looked at again, so an unknown clip or
  // field would have to show up here as an error.
  EXPECT_TRUE(t.log().count(LogLevel::Error) == 0);
  // The list keeps the order of the file, so index 1 is Mirror. at() throws on a short list where
  // [] would read past its end.
  auto mirror = t.scene().find("A")->getComponent<MeshRenderer>()->sharedMaterials.at(1);
  EXPECT_TRUE(mirror->hasProperty("_ReflectionTex")) << "an empty slot is declared all the same";
  EXPECT_EQ(mirror->getTexture("_ReflectionTex"), nullptr);
  EXPECT_FALSE(mirror->hasProperty("_Other"));
  EXPECT_EQ(mirror->getTextureScale("_MainTex"), (Vec2{2, 3}));
  // A texture name without a scale of its own reads as (1, 1), which leaves texture coordinates
  // unchanged. Returning (0, 0) would squeeze the texture to a point.
  EXPECT_EQ(mirror->getTextureScale("_Other"), (Vec2{1, 1}));
  EXPECT_FALSE(t.runtime().loadSceneDocument(
      Json::parse(
          R"({"objects": [{"name": "A", "components": [{"MeshRenderer": {"materials": ["Nope"]}}]}]})"),
      "x"));
  EXPECT_TRUE(t.log().contains("unknown material \"Nope\""));
}

TEST(SceneFile, RenderSettingsComeFromTheSceneAndResetOnEachLoad) {
  test::TestScene t;
  // A reference into the runtime, taken once and read across several loads. It works because a
  // load changes the values in this object and does not put another object in its place.
  RenderSettings& r = t.runtime().rendering();
  // Set before the first load and mentioned in none of the files, so the check at the end shows
  // that it came through two loads.
  r.setQualityLevel(2);
  t.load(Json::parse(R"({
    "assets": {"materials": {"Sky": {"floats": {"_Blend": 0.5}}}},
    "renderSettings": {"skybox": "Sky", "ambientLight": [0.1, 0.2, 0.3], "ambientIntensity": 0.5,
                       "fog": true, "fogColor": [1, 1, 1], "fogMode": "Linear", "fogStartDistance": 20,
                       "fogEndDistance": 200, "fogDensity": 0.02},
    "objects": []})"),
         "Day");
  ASSERT_TRUE(r.skybox);
  EXPECT_FLOAT_EQ(r.skybox->getFloat("_Blend"), 0.5f);
  // The file gives three numbers; the fourth, alpha, is filled in as 1.
  EXPECT_EQ(r.ambientLight, (Rgba{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_FLOAT_EQ(r.ambientIntensity, 0.5f);
  EXPECT_TRUE(r.fog);
  EXPECT_EQ(r.fogMode, FogMode::Linear);
  EXPECT_FLOAT_EQ(r.fogStartDistance, 20);
  EXPECT_FLOAT_EQ(r.fogEndDistance, 200);
  EXPECT_FLOAT_EQ(r.fogDensity, 0.02f);

  // Pairs of a document and a fragment of its refusal: an unknown key, a bad enum name, a material
  // that was not declared, a wrong type, and a block that is not an object.
  const char* refused[][2] = {
      {R"({"renderSettings": {"sun": 1}})", "renderSettings: unknown entry \"sun\""},
      {R"({"renderSettings": {"fogMode": "Thick"}})", "\"fogMode\" must be"},
      {R"({"renderSettings": {"skybox": "Night"}})", "unknown material \"Night\""},
      {R"({"renderSettings": {"ambientIntensity": "dim"}})", "malformed \"ambientIntensity\""},
      {R"({"renderSettings": [1]})", "must be an object"},
  };
  // The rows share one scene and one log, so a new row needs a fragment that no earlier row could
  // have logged.
  for (const auto& [doc, expected] : refused) {
    EXPECT_FALSE(t.runtime().loadSceneDocument(Json::parse(doc), "bad.json")) << doc;
    EXPECT_TRUE(t.log().contains(expected)) << doc;
    EXPECT_FLOAT_EQ(r.ambientIntensity, 0.5f) << "a refused file changes nothing: " << doc;
  }

  r.ambientIntensity = 0.9f;  // as a day-night cycle would
  t.load(Json::parse(R"({"objects": []})"), "Garage");
  // Comparing with a newly built object instead of fixed numbers keeps this test right when the
  // defaults change.
  const RenderSettings defaults;
  EXPECT_FALSE(r.skybox) << "the next scene starts from the defaults";
  EXPECT_FLOAT_EQ(r.ambientIntensity, defaults.ambientIntensity);
  EXPECT_EQ(r.ambientLight, defaults.ambientLight);
  EXPECT_FALSE(r.fog);
  EXPECT_EQ(r.qualityLevel, 2) << "the quality level is the player's, kept across scenes";
}

TEST(SceneFile, TexturesFilledWithAColourHavePixels) {
  test::TestScene t;
  // The image reaches the pixels in three steps: object A's Image names the sprite Face, and Face
  // names the texture Red. The same chain is used for each texture below.
  t.load(Json::parse(R"({
    "assets": {"textures": {"Red": {"width": 2, "height": 3, "color": [1, 0, 0.5]}},
               "sprites": {"Face": {"texture": "Red"}}},
    "objects": [{"name": "A", "components": [{"Image": {"sprite": "Face"}}]}]})"));
  auto* image = t.scene().find("A")->getComponent<Image>();
  // The parts are tested from left to right, so the first null pointer stops the chain and fails
  // the assert before anything is read through it.
  ASSERT_TRUE(image && image->sprite && image->sprite->texture);
  const std::vector<unsigned char>& px = image->sprite->texture->pixels;
  // Four bytes for each pixel, in the order red, green, blue, alpha: 2 x 3 x 4 = 24.
  ASSERT_EQ(px.size(), 2u * 3u * 4u);
  // A channel is scaled to 255 and rounded: 0.5 x 255 = 127.5 gives 128. Alpha was not given and
  // becomes 255, fully opaque.
  for (std::size_t i = 0; i < px.size(); i += 4)
    EXPECT_EQ((std::vector<unsigned char>{px[i], px[i + 1], px[i + 2], px[i + 3]}),
              (std::vector<unsigned char>{255, 0, 128, 255}));

  // Stripes go across the diagonals, `width` of every `every` pixels, and wrap from edge to edge.
  t.load(Json::parse(R"({
    "assets": {"textures": {"Striped": {"width": 4, "height": 4, "color": [0, 0, 0],
                                        "stripes": {"color": [1, 1, 1], "every": 4, "width": 1}}},
               "sprites": {"Face": {"texture": "Striped"}}},
    "objects": [{"name": "A", "components": [{"Image": {"sprite": "Face"}}]}]})"));
  // Looked up again because the load above replaced the scene. The earlier image and px belong to
  // the old one and must not be used from here on.
  const Texture& striped = *t.scene().find("A")->getComponent<Image>()->sprite->texture;
  std::string rows;
  // Draws the texture as text from the red byte, which is 255 on a stripe and 0 on the background.
  // The bar is added in the loop's step, after each row.
  for (int y = 0; y < 4; ++y, rows += '|')
    for (int x = 0; x < 4; ++x) rows += striped.pixels[static_cast<std::size_t>(y * 4 + x) * 4] ? '#' : '.';
  // A pixel is on a stripe when (x + y) % 4 is below the width of 1: x 0 in row 0, x 3 in row 1, x
  // 2 in row 2 and x 1 in row 3. The jump from x 0 to x 3 is the wrap that lets tiles join without
  // a seam.
  EXPECT_EQ(rows, "#...|...#|..#.|.#..|");

  // Stripes and shapes both need a "color" to work on, and "every" must be whole. The 100000 x
  // 100000 case would take 40 billion bytes, and its pixel count does not fit in 32 bits, so it
  // has to be refused by its size and not by a failing allocation.
  const char* refused[][2] = {
      {R"({"assets": {"textures": {"T": {"width": 2, "height": 2, "color": "red"}}}, "objects": []})",
       "\"color\" must be"},
      {R"({"assets": {"textures": {"T": {"width": 2, "height": 2, "stripes": {"color": [1, 1, 1]}}}}, "objects": []})",
       "go over a \"color\""},
      {R"({"assets": {"textures": {"T": {"width": 2, "height": 2, "color": [0, 0, 0], "stripes": {"color": [1, 1, 1], "every": 2.5}}}}, "objects": []})",
       "whole number"},
      {R"({"assets": {"textures": {"T": {"width": 100000, "height": 100000, "color": [1, 1, 1]}}}, "objects": []})",
       "at most"},
      {R"({"assets": {"textures": {"T": {"width": 2, "height": 2, "shape": "star"}}}, "objects": []})",
       "cuts out of a \"color\""},
      {R"({"assets": {"textures": {"T": {"width": 2, "height": 2, "color": [1, 1, 1], "shape": "heart"}}}, "objects": []})",
       "must be \"disc\", \"star\" or \"arrow\""},
  };
  for (const auto& [doc, expected] : refused) {
    EXPECT_FALSE(t.runtime().loadSceneDocument(Json::parse(doc), "bad.json")) << doc;
    EXPECT_TRUE(t.log().contains(expected)) << doc;
  }
}

TEST(SceneFile, TexturesCutToADiscAStarOrAnArrowAreClearOutsideIt) {
  test::TestScene t;
  // Alpha 0.8 is stored as 0.8 x 255 = 204, which tells "inside the shape" apart from plain
  // opaque. WideStar is twice as wide as high, to see what a shape does in a texture that is not
  // square.
  t.load(Json::parse(R"({
    "assets": {"textures": {"Disc": {"width": 40, "height": 40, "color": [1, 0.5, 0, 0.8], "shape": "disc"},
                            "Star": {"width": 40, "height": 40, "color": [1, 0.5, 0, 0.8], "shape": "star"},
                            "WideStar": {"width": 80, "height": 40, "color": [1, 1, 1], "shape": "star"},
                            "Arrow": {"width": 40, "height": 40, "color": [1, 1, 1], "shape": "arrow"}},
               "sprites": {"Disc": {"texture": "Disc"}, "Star": {"texture": "Star"},
                           "WideStar": {"texture": "WideStar"}, "Arrow": {"texture": "Arrow"}}},
    "objects": [{"name": "Disc", "components": [{"Image": {"sprite": "Disc"}}]},
                {"name": "Star", "components": [{"Image": {"sprite": "Star"}}]},
                {"name": "WideStar", "components": [{"Image": {"sprite": "WideStar"}}]},
                {"name": "Arrow", "components": [{"Image": {"sprite": "Arrow"}}]}]})"));
  // The return type is spelled out because a lambda would otherwise deduce a plain Texture and
  // copy all its pixels. The reference holds as long as this scene stays loaded. Objects and
  // sprites share their names, so one name finds both.
  auto texture = [&](const char* name) -> const Texture& {
    return *t.scene().find(name)->getComponent<Image>()->sprite->texture;
  };
  // Pixels lie row by row, so the row length must be the texture's own width: 40 for most, 80 for
  // WideStar. For Disc at (20, 1) the byte is (1 x 40 + 20) x 4 + 3 = 243.
  auto alpha = [&](const char* name, int x, int y) {
    const Texture& tx = texture(name);
    return static_cast<int>(tx.pixels[static_cast<std::size_t>(y * tx.width + x) * 4 + 3]);
  };
  // Rows from the top: the star's point is up and its legs stand apart at the bottom; the arrow's
  // head is up, as wide as it is, over a narrow shaft.
  struct Case {
    const char* texture;
    int x, y;
    // The alpha byte: 204 inside Disc and Star, 255 inside the two opaque shapes, 0 outside.
    int want;
  };
  // The disc fills the square: the centre of pixel (6, 6) is about 19.1 from the middle, just
  // within the radius of 20, while (1, 1) is about 26 away. WideStar shows that a star is centred
  // and not stretched: (27, 16), 13 left of the middle, is inside, but (14, 16) is clear, though a
  // star stretched to double width would cover it.
  const Case cases[] = {
      {"Disc", 20, 20, 204},    {"Disc", 1, 1, 0},         {"Disc", 20, 1, 204},   {"Disc", 6, 6, 204},
      {"Star", 20, 20, 204},    {"Star", 20, 8, 204},      {"Star", 6, 16, 204},   {"Star", 33, 16, 204},
      {"Star", 11, 33, 204},    {"Star", 28, 33, 204},     {"Star", 20, 34, 0},    {"Star", 10, 10, 0},
      {"Star", 6, 6, 0},        {"Star", 1, 1, 0},         {"Star", 20, 0, 0},
      {"WideStar", 40, 8, 255}, {"WideStar", 27, 16, 255}, {"WideStar", 14, 16, 0}, {"WideStar", 3, 20, 0},
      {"Arrow", 20, 3, 255},    {"Arrow", 6, 18, 255},     {"Arrow", 33, 18, 255}, {"Arrow", 20, 35, 255},
      {"Arrow", 6, 30, 0},      {"Arrow", 33, 30, 0},      {"Arrow", 5, 5, 0},     {"Arrow", 20, 39, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(alpha(c.texture, c.x, c.y), c.want) << c.texture << " at " << c.x << ", " << c.y;

  // The edge is soft, and the colour stays under a cleared alpha for smooth filtering.
  int soft = 0;
  const Texture& disc = texture("Disc");
  // The colour is checked on every pixel, cleared ones included. If those were black, smoothing
  // between neighbours would draw a dark rim around the shape.
  for (std::size_t i = 0; i < disc.pixels.size(); i += 4) {
    soft += disc.pixels[i + 3] > 0 && disc.pixels[i + 3] < 204;
    EXPECT_EQ(disc.pixels[i], 255);
    EXPECT_EQ(disc.pixels[i + 1], 128);
  }
  // A hard edge would leave only 0 and 204 and count nothing. The limit is loose, so the exact
  // width of the soft edge may change.
  EXPECT_GT(soft, 20);
}

// A scene name with no file behind it must end in false and a logged reason; an exception would
// fail this test.
TEST(SceneFile, UnreadableFilesAreRefused) {
  test::TestScene t;
  EXPECT_FALSE(t.runtime().loadSceneNow("NoSuchScene"));
  EXPECT_TRUE(t.log().contains("cannot be read"));
}

}  // namespace
}  // namespace bus
