// Hand-made bad files: scene files nested too deep, too large or of the wrong kind, numbers past what
// they become, pictures that would unpack to gigabytes, and links out of the device folder. Each is
// refused with a message, and the game goes on.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/SceneLoader.h"
#include "engine/headless/HeadlessApp.h"
#include "game/GameRegistry.h"
#include "platform/SceneComponent.h"
#include "platform/physics/RigidBody.h"
#include "support/TempDir.h"
#include "support/TestScene.h"

namespace bus::test {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

/// An object whose children nest `depth` levels, built without recursion.
Json nestedChildren(int depth) {
  Json o = {{"name", "Leaf"}};
  for (int i = 0; i < depth; ++i) o = Json{{"name", "Level"}, {"children", Json::array({std::move(o)})}};
  return Json{{"objects", Json::array({std::move(o)})}};
}

Json manyObjects(int count, bool bodies) {
  Json objects = Json::array();
  for (int i = 0; i < count; ++i) {
    Json o = {{"name", "Box" + std::to_string(i)}};
    if (bodies) o["components"] = Json::array({{{"RigidBody", Json::object()}}});
    objects.push_back(std::move(o));
  }
  return Json{{"objects", std::move(objects)}};
}

TEST(BadSceneFile, DocumentsPastTheLimitsAreRefusedNamingTheFile) {
  struct Case {
    const char* what;
    Json doc;
    const char* expected;
  };
  const Case cases[] = {
      {"children 20,000 deep", nestedChildren(20'000), "bad.json: top level: nested deeper than 100 levels"},
      {"a value 100,000 arrays deep",
       [] {
         Json v = 1;
         for (int i = 0; i < 100'000; ++i) v = Json::array({std::move(v)});
         return Json{{"objects", Json::array({{{"name", "A"}, {"position", std::move(v)}}})}};
       }(),
       "nested deeper than 100 levels"},
      {"30,000 objects", manyObjects(30'000, false), "more than 20000 objects"},
      {"300 bodies", manyObjects(300, true), "more than 256 rigid bodies"},
      {"a texture 1e10 wide",
       Json::parse(R"({"assets": {"textures": {"T": {"width": 1e10}}}, "objects": []})"),
       "\"width\" must be a whole number of pixels"},
      {"a texture -3 high", Json::parse(R"({"assets": {"textures": {"T": {"height": -3}}}, "objects": []})"),
       "\"height\" must be a whole number of pixels"},
      {"a texture 2.5 wide", Json::parse(R"({"assets": {"textures": {"T": {"width": 2.5}}}, "objects": []})"),
       "\"width\" must be a whole number of pixels"},
      // Numbers past a float, which would read as infinity.
      {"a float field of 1e300",
       Json::parse(R"({"objects": [{"name": "A", "components": [{"AudioSource": {"volume": 1e300}}]}]})"),
       "AudioSource.volume: 1e+300 is past the range of a float"},
      {"a position of -1e39", Json::parse(R"({"objects": [{"name": "A", "position": [0, -1e39, 0]}]})"),
       "malformed \"position\""},
      {"a colour channel of 1e40",
       Json::parse(R"({"objects": [{"name": "A", "components": [{"Light": {"color": [1e40, 0, 0]}}]}]})"),
       "expected Rgba"},
      {"a material float of 1e39",
       Json::parse(R"({"assets": {"materials": {"M": {"floats": {"_Blend": 1e39}}}}, "objects": []})"),
       "float \"_Blend\" must be a number a float can hold"},
      {"a clip 1e300 long", Json::parse(R"({"assets": {"clips": {"C": {"length": 1e300}}}, "objects": []})"),
       "\"length\" must be a number a float can hold"},
  };
  for (const auto& c : cases) {
    TestScene t;
    EXPECT_FALSE(t.runtime().loadSceneDocument(c.doc, "bad.json")) << c.what;
    EXPECT_TRUE(t.log().contains(c.expected)) << c.what;
  }
  // At the limits, a scene still loads: they refuse only what no scene needs.
  TestScene t;
  EXPECT_TRUE(t.runtime().loadSceneDocument(nestedChildren(40), "deep.json"));
  EXPECT_TRUE(t.runtime().loadSceneDocument(manyObjects(256, true), "bodies.json"));
  // The largest float, as its shortest text writes it, still reads.
  EXPECT_TRUE(t.runtime().loadSceneDocument(
      Json::parse(R"({"objects": [{"name": "A", "position": [3.4028235e38, -3.4028235e38, 0]}]})"),
      "big.json"));
  EXPECT_EQ(t.scene().find("A")->transform().position().x, std::numeric_limits<float>::max());
}

TEST(BadSceneFile, CopiesMadeAtRunTimeDoNotPileBodiesPastTheLimit) {
  // 250 bodies and a template of three: within the file's limit, and room for two copies.
  Json doc = manyObjects(250, true);
  doc["templates"] = Json::parse(R"([
    {"name": "Cart", "components": [{"RigidBody": {}}], "children": [
      {"name": "Wheel", "components": [{"RigidBody": {}}]}, {"name": "Wheel", "components": [{"RigidBody": {}}]}]},
    {"name": "Mark", "components": [{"BoxCollider": {}}]}])");
  TestScene t;
  ASSERT_TRUE(t.runtime().loadSceneDocument(doc, "carts.json"));
  Scene& scene = t.scene();
  const GameObject& cart = *scene.findTemplate("Cart");
  std::vector<Ref<GameObject>> copies;
  for (int i = 0; i < 4; ++i) copies.emplace_back(&scene.instantiate(cart));
  GameObject& mark = scene.instantiate(*scene.findTemplate("Mark"));
  EXPECT_TRUE(copies[1]->activeSelf()) << "256 bodies: at the limit";
  EXPECT_FALSE(copies[2]->activeSelf()) << "259: refused, though the caller may still touch it";
  EXPECT_TRUE(mark.activeSelf()) << "a copy without bodies is never refused";
  t.step();
  EXPECT_FALSE(copies[2]) << "gone at the end of the frame";
  EXPECT_FALSE(copies[3]);
  EXPECT_EQ(scene.findObjectsOfType<RigidBody>().size(), 256u);
  EXPECT_EQ(t.log().count(LogLevel::Warning), 1u) << "logged once";
  EXPECT_TRUE(
      t.log().contains("instantiate: a copy of \"Cart\" would bring the scene past 256 rigid bodies"));
  // A body gone makes room again.
  scene.destroyImmediate(*copies[0]);
  EXPECT_TRUE(scene.instantiate(cart).activeSelf());
}

TEST(BadSceneFile, FilesThatCannotBeReadAreRefusedAndTheRunningGameGoesOn) {
  TempDir dir;
  std::string deepArray = "{\"objects\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  writeFile(dir.path() / "DeepArray.json", deepArray);
  // Written as text: dumping a document this deep would itself recurse 20,000 levels.
  std::string deepChildren = "{\"objects\": [";
  for (int i = 0; i < 20'000; ++i) deepChildren += "{\"name\": \"Level\", \"children\": [";
  deepChildren += "{\"name\": \"Leaf\"}";
  for (int i = 0; i < 20'000; ++i) deepChildren += "]}";
  deepChildren += "]}";
  writeFile(dir.path() / "DeepChildren.json", deepChildren);
  fs::create_directories(dir.path() / "Folder.json");
  ASSERT_EQ(::mkfifo((dir.path() / "Fifo.json").c_str(), 0600), 0);
  writeFile(dir.path() / "Good.json", R"({"objects": [{"name": "Still here"}]})");

  engine::RuntimeOptions options;
  options.sceneFolder = dir.path();
  TestScene t(nullptr, options);
  ASSERT_TRUE(t.runtime().loadSceneNow("Good"));
  const std::pair<const char*, const char*> cases[] = {
      {"DeepArray", "DeepArray.json: nested deeper than 100 levels"},
      {"DeepChildren", "DeepChildren.json: nested deeper than 100 levels"},
      {"Folder", "Folder.json: not a regular file"},
      {"Fifo", "Fifo.json: not a regular file"},  // would block forever if it were opened
  };
  for (const auto& [name, expected] : cases) {
    t.runtime().loadScene(name);  // as a button's level load does, mid-game
    t.step(2);
    EXPECT_TRUE(t.log().contains(expected)) << name;
    EXPECT_NE(t.scene().find("Still here"), nullptr) << name;
  }
}

// An int operation as a slider or a scene file would call it.
class Counter : public SceneComponent {
 public:
  int value = 7;
  float scale = 1;
  void Set(int v) { value = v; }
  void Scale(float v) { scale = v; }
  static void describe(ClassBuilder<Counter>& c) { c.op("Set", &Counter::Set).op("Scale", &Counter::Scale); }
};

TEST(BadNumbers, FloatsSentToAnIntOperationAreClampedAndArgumentsPastTheirTypeRefused) {
  Registry registry;
  registerGame(registry);
  registry.add<Counter>("Counter");
  TestScene t(&registry);
  t.load(Json::parse(R"({"objects": [{"name": "C", "components": [{"Counter": {}}]}]})"));
  GameObject* o = t.scene().find("C");
  ASSERT_NE(o, nullptr);
  Counter* counter = o->getComponent<Counter>();
  const ClassInfo* cls = registry.find("Counter");
  Binding b;
  b.target = o;
  b.cls = cls;
  b.op = cls->operation("Set");
  b.dynamic = true;
  const std::pair<float, int> sent[] = {{3e38f, INT_MAX},
                                        {-3e38f, INT_MIN},
                                        {std::numeric_limits<float>::infinity(), INT_MAX},
                                        {std::numeric_limits<float>::quiet_NaN(), 0},
                                        {-41.75f, -41}};
  for (const auto& [f, expected] : sent) {
    b.invoke(OpArg(f));
    EXPECT_EQ(counter->value, expected) << f;
  }
  for (const char* arg : {"1e10", "4294967296", "18446744073709551615", "-2147483649"}) {
    TestScene bad(&registry);
    Json doc = Json::parse(std::string(R"({"objects": [{"name": "C", "components": [{"Counter": {}},
        {"Button": {"onClick": [{"target": {"ref": "C"}, "component": "Counter", "operation": "Set", "arg": )") +
                           arg + "}]}}]}]}");
    EXPECT_FALSE(bad.runtime().loadSceneDocument(doc, "bad.json")) << arg;
    EXPECT_TRUE(bad.log().contains("argument 1 of \"Counter.Set\" is not a int")) << arg;
  }
  // A float operation refuses what a float cannot hold, as the int one does.
  TestScene bad(&registry);
  EXPECT_FALSE(bad.runtime().loadSceneDocument(
      Json::parse(R"({"objects": [{"name": "C", "components": [{"Counter": {}},
      {"Button": {"onClick": [{"target": {"ref": "C"}, "component": "Counter", "operation": "Scale", "arg": -1e300}]}}]}]})"),
      "bad.json"));
  EXPECT_TRUE(bad.log().contains("argument 1 of \"Counter.Scale\" is not a float"));
}

/// The first bytes of a PNG: its signature and a header claiming the size and depth (stb reads no
/// further to tell them).
std::string pngHeader(std::uint32_t w, std::uint32_t h, int bitDepth) {
  std::string s = "\x89PNG\r\n\x1a\n";
  auto be32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  };
  be32(13);
  s += "IHDR";
  be32(w);
  be32(h);
  s += static_cast<char>(bitDepth);
  s += static_cast<char>(6);  // RGBA
  s += std::string(3, '\0');
  be32(0);  // the chunk's check, which stb does not read
  s += std::string(64, '\0');
  return s;
}

TEST(BadPicture, PicturesAreBoundedByWhatTheyUnpackTo) {
  TempDir dir;
  engine::HeadlessApp app;
  app.setStorageRoot(dir.path());
  const fs::path pictures = dir.path() / "mnt/sdcard/Pictures";
  struct Case {
    const char* name;
    std::string bytes;
    const char* expected;
  };
  const Case cases[] = {
      // 5000 x 5000 RGBA at 16 bits a channel: 200 MB decoded and 100 MB converted.
      {"deep.png", pngHeader(5000, 5000, 16), "picture too large"},
      // The same at 8 bits is within bounds, so it goes on to decoding (and fails there: no pixels).
      {"shallow.png", pngHeader(5000, 5000, 8), "not a picture"},
      {"wide.png", pngHeader(100'000, 1, 8), "picture too large"},
      // 80 bytes whose data chunk claims 256 MB: refused before anything is set aside for it.
      {"claims.png", pngHeader(2, 2, 8).substr(0, 33) + std::string("\x10\0\0\0IDAT", 8) + std::string(39, 'x'),
       "not a picture: /mnt/sdcard/Pictures/claims.png (a chunk runs past the end of the file)"},
  };
  for (const auto& c : cases) {
    writeFile(pictures / c.name, c.bytes);
    auto request = app.requestTexture(std::string("file:///mnt/sdcard/Pictures/") + c.name);
    EXPECT_TRUE(request->error.starts_with(c.expected)) << c.name << ": " << request->error;
  }
}

TEST(BadDeviceFolder, LinksOutOfTheStorageRootLeadNowhere) {
  TempDir dir;
  const fs::path root = dir.path() / "device";
  const fs::path pictures = root / "mnt/sdcard/Pictures";
  fs::create_directories(pictures);
  const fs::path picture = fs::path(BUSGAME_SOURCE_DIR) / "fuzz/seeds/picture/red-green.png";
  fs::copy_file(picture, dir.path() / "outside.png");
  fs::copy_file(picture, pictures / "inside.png");
  fs::create_symlink(dir.path() / "outside.png", pictures / "escape.png");
  fs::create_symlink(pictures / "inside.png", pictures / "alias.png");
  fs::create_symlink("/", root / "mnt/sdcard/Host");
  engine::HeadlessApp app;
  app.setStorageRoot(root);

  EXPECT_EQ(app.requestTexture("file:///mnt/sdcard/Pictures/escape.png")->error,
            "no such file: /mnt/sdcard/Pictures/escape.png");
  EXPECT_TRUE(app.requestTexture("file:///mnt/sdcard/Host/etc/hostname")->error.starts_with("no such file"));
  EXPECT_FALSE(app.folderExists("/mnt/sdcard/Host"));
  EXPECT_TRUE(app.listFiles("/mnt/sdcard/Host").empty());
  EXPECT_TRUE(app.listFiles("/mnt/sdcard/Host/etc").empty());
  // Links that stay inside still work, and the one that leaves is not listed.
  EXPECT_EQ(app.requestTexture("file:///mnt/sdcard/Pictures/alias.png")->error, "");
  EXPECT_EQ(app.listFiles("/mnt/sdcard/Pictures"),
            (std::vector<std::string>{"/mnt/sdcard/Pictures/alias.png", "/mnt/sdcard/Pictures/inside.png"}));
  // A storage root that is itself reached through a link is still the root.
  fs::create_symlink(root, dir.path() / "linked");
  app.setStorageRoot(dir.path() / "linked");
  EXPECT_EQ(app.requestTexture("file:///mnt/sdcard/Pictures/inside.png")->error, "");
}

}  // namespace
}  // namespace bus::test
