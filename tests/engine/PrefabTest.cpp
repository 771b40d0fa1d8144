// Prefab files: an object tree written once, used by scenes and other prefabs with overrides.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Runtime.h"
#include "engine/store/MemoryStore.h"
#include "platform/Reflect.h"
#include "platform/ReflectJson.h"
#include "platform/assets/Material.h"
#include "platform/render/MeshRenderer.h"

namespace bus {
namespace {

namespace fs = std::filesystem;

// Test component with the two kinds of field that the tests trace: count tells which override
// reached an object, and other tells where a reference points after its tree was placed and
// renamed.
class Part : public SceneComponent {
 public:
  int count = 0;
  Ref<GameObject> other;
  static void describe(ClassBuilder<Part>& c) { c.field("count", &Part::count).field("other", &Part::other); }
};

// Built once, on the first call, and used for the runtime of each test. The name Nope is left
// unregistered, which the case with BadPart relies on.
const Registry& registry() {
  static const Registry r = [] {
    Registry reg;
    reg.add<Part>("Part");
    reg.add<MeshRenderer>("MeshRenderer");
    return reg;
  }();
  return r;
}

/// A scene folder of its own with a few prefabs: a car made of two nested wheels, and a cycle.
struct Prefabs : ::testing::Test {
  // The folder carries the name of the running test, so different tests run side by side do not
  // overwrite each other's files. GoogleTest sets the current test before it constructs the
  // fixture, so the name can be read in a member initialiser.
  fs::path root =
      fs::temp_directory_path() /
      ("busgame-prefabs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::unique_ptr<engine::Runtime> rt;

  void write(const std::string& file, const std::string& text) {
    // The stream is a temporary, closed at the end of the statement, so the text is on file before
    // the next statement loads it. Opening truncates, which lets a test replace a prefab by
    // writing the same path again.
    std::ofstream(root / file, std::ios::binary) << text;
  }
  void SetUp() override {
    // Clears what a run that never reached TearDown may have left. The prefabs folder has to exist
    // before the first write, as opening a stream creates a file but no directories.
    fs::remove_all(root);
    fs::create_directories(root / "prefabs");
    // The wheel names its hub by a path from its own root. Used as Front in a car called Mine, the
    // same reference has to lead to Mine/Front/Hub.
    write("prefabs/Wheel.json", R"({"object": {"name": "Wheel",
      "components": [{"Part": {"count": 1, "other": {"ref": "Wheel/Hub"}}}], "children": [{"name": "Hub"}]}})");
    // The counts differ so that a test can tell where a value came from: 2 on the car, 1 on Front
    // straight from the wheel, 5 on Back through an override kept in this file, 0 on Roof by
    // default.
    write("prefabs/Car.json", R"({
      "assets": {"materials": {"Paint": {"colors": {"_Color": [1, 0, 0]}}}},
      "object": {"name": "Car", "tag": "Player",
        "components": [{"Part": {"count": 2, "other": {"ref": "Car/Front/Hub"}}}],
        "children": [
          {"prefab": "Wheel", "name": "Front", "position": [0, 0, 1]},
          {"prefab": "Wheel", "name": "Back", "overrides": {"Back": {"fields": {"Part": {"count": 5}}}}},
          {"name": "Roof", "components": [{"Part": {}}, {"MeshRenderer": {"materials": ["Paint"]}}],
           "children": [{"name": "Vent"}]}]}})");
    // These faulty prefabs lie in the folder for all the tests, but do no harm to a scene that
    // does not use them.
    write("prefabs/LoopA.json", R"({"object": {"name": "LoopA", "children": [{"prefab": "LoopB"}]}})");
    write("prefabs/LoopB.json", R"({"object": {"name": "LoopB", "children": [{"prefab": "LoopA"}]}})");
    write("prefabs/BadPart.json", R"({"object": {"name": "BadPart", "components": [{"Nope": {}}]}})");
    write("prefabs/Broken.json", R"({"object": )");
    // Gives Paint another colour than Car.json does, so a scene that uses both prefabs meets two
    // definitions of one name.
    write("prefabs/Blue.json", R"({"assets": {"materials": {"Paint": {"colors": {"_Color": [0, 0, 1]}}}},
      "object": {"name": "Blue"}})");
    engine::RuntimeOptions options;
    options.sceneFolder = root;
    rt = std::make_unique<engine::Runtime>(registry(), std::make_unique<engine::MemoryStore>(), options);
  }
  void TearDown() override { fs::remove_all(root); }

  Scene& scene() { return rt->scene(); }
  // Gives the newest log entry, which the assertions print to show why a load failed. An empty log
  // is handled first because back() needs an entry.
  std::string lastMessage() { return rt->log().entries().empty() ? "" : rt->log().entries().back().message; }
};

// Places the car twice in one scene, as a template left as it is and as an object renamed Mine.
// The override keys are paths in the renamed tree, so they start with Mine and not with Car.
TEST_F(Prefabs, NestedUsesWithOverridesOfFieldsActiveChildrenAndComponents) {
  ASSERT_TRUE(rt->loadSceneDocument(Json::parse(R"({
    "templates": [{"prefab": "Car"}],
    "objects": [{"prefab": "Car", "name": "Mine", "position": [3, 0, 0], "overrides": {
      "Mine": {"tag": "Untagged", "addComponents": [{"Part": {"count": 9}}]},
      "Mine/Roof": {"active": false, "removeComponents": ["Part"], "removeChildren": ["Vent"]},
      "Mine/Front": {"fields": {"Part": {"count": 7}},
                     "addChildren": [{"name": "Sticker", "components": [{"Part": {"other": {"ref": "Mine/Back"}}}]}]}
    }}]})"),
                                    "scene.json"))
      << lastMessage();
  // A load may return true and still have logged a warning, so the log is checked as well.
  EXPECT_EQ(rt->log().count(LogLevel::Warning), 0u) << lastMessage();

  GameObject* car = scene().find("Mine");
  ASSERT_TRUE(car);
  EXPECT_EQ(car->tag(), "Untagged");
  EXPECT_EQ(car->transform().localPosition(), (Vec3{3, 0, 0}));
  // The prefab's own component comes first and the added one after it.
  auto parts = car->getComponents<Part>();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->count, 2);
  EXPECT_EQ(parts[1]->count, 9);
  // References inside the prefabs follow the tree to where it was placed and renamed.
  EXPECT_EQ(parts[0]->other.get(), scene().find("Mine/Front/Hub"));

  GameObject* front = scene().find("Mine/Front");
  GameObject* back = scene().find("Mine/Back");
  ASSERT_TRUE(front && back);
  // The position comes from the use inside Car.json. The scene overrides only count on this wheel,
  // so its position and its reference have to survive.
  EXPECT_EQ(front->transform().localPosition(), (Vec3{0, 0, 1}));
  EXPECT_EQ(front->getComponent<Part>()->count, 7);
  EXPECT_EQ(front->getComponent<Part>()->other.get(), scene().find("Mine/Front/Hub"));
  // The scene says nothing about Back, so the 5 is the override that Car.json applies to its
  // nested wheel.
  EXPECT_EQ(back->getComponent<Part>()->count, 5);
  EXPECT_EQ(back->getComponent<Part>()->other.get(), scene().find("Mine/Back/Hub"));
  GameObject* sticker = scene().find("Mine/Front/Sticker");
  ASSERT_TRUE(sticker);
  // An added child may refer to an object that came from the prefab, by its path in the renamed
  // tree.
  EXPECT_EQ(sticker->getComponent<Part>()->other.get(), back);

  // Found through the car's transform, which reaches the roof although the override made it
  // inactive.
  Transform* roof = car->transform().find("Roof");
  ASSERT_TRUE(roof);
  EXPECT_FALSE(roof->gameObject().activeSelf());
  EXPECT_EQ(roof->gameObject().getComponent<Part>(), nullptr);
  EXPECT_EQ(roof->find("Vent"), nullptr);
  // The prefab brings its own assets.
  auto* mesh = roof->gameObject().getComponent<MeshRenderer>();
  ASSERT_TRUE(mesh && mesh->material());
  EXPECT_EQ(mesh->material()->color(), (Rgba{1, 0, 0}));

  // The same prefab as a template, untouched by the object's overrides.
  GameObject* tmpl = scene().findTemplate("Car");
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(tmpl->tag(), "Player");
  // The template's reference has to stay within the template's own tree and not lead to the hub of
  // Mine.
  EXPECT_EQ(tmpl->getComponent<Part>()->other.get(), &tmpl->transform().find("Front/Hub")->gameObject());
  // This is the wheel's own 1, where Mine/Front has 7.
  EXPECT_EQ(tmpl->transform().find("Front")->gameObject().getComponent<Part>()->count, 1);
  EXPECT_TRUE(tmpl->transform().find("Roof/Vent"));
}

TEST_F(Prefabs, RefusedUsesNameTheFileAndThePath) {
  struct Case {
    const char* use;
    // A part of the message that the log has to contain, not the whole of it.
    const char* expected;
  };
  // The file named is the one that holds the entry at fault. The misspelt cnt is written in the
  // scene's override, yet it is reported under Car.json, where the component it changes is listed.
  const Case cases[] = {
      {R"({"prefab": "Nowhere"})", "bad.json: Nowhere: prefab \"Nowhere\""},
      {R"({"prefab": "../Car"})", "bad.json: ../Car: \"prefab\" names a file in the prefab folder"},
      {R"({"prefab": "Broken"})", "not valid JSON"},
      {R"({"prefab": "LoopA"})",
       "LoopB.json: LoopB/LoopA: prefab \"LoopA\" uses itself: LoopA -> LoopB -> LoopA"},
      {R"({"prefab": "Car", "overrides": {"Car/Nope": {"active": false}}})",
       "bad.json: Car: override of \"Car/Nope\": prefab \"Car\""},
      {R"({"prefab": "Car", "name": "Mine", "overrides": {"Car/Roof": {"active": false}}})",
       "override of \"Car/Roof\""},
      {R"({"prefab": "Car", "overrides": {"Car/Roof": {"fields": {"MeshRenderer": {}, "Other": {}}}}})",
       "bad.json: Car/Roof: no component \"Other\" to override"},
      {R"({"prefab": "Car", "overrides": {"Car/Roof": {"removeComponents": ["Other"]}}})",
       "bad.json: Car/Roof: no component \"Other\" to remove"},
      {R"({"prefab": "Car", "overrides": {"Car/Roof": {"removeChildren": ["Door"]}}})",
       "bad.json: Car/Roof: no child \"Door\" to remove"},
      {R"({"prefab": "Car", "overrides": {"Car/Roof": {"paint": "red"}}})",
       "Car/Roof: unknown entry \"paint\" in an override"},
      {R"({"prefab": "Car", "colour": "red"})", "bad.json: Car: unknown entry \"colour\" in a prefab use"},
      {R"({"prefab": "Car", "overrides": {"Car/Roof": {"fields": {"Part": {"cnt": 1}}}}})",
       "Car.json: Car/Roof > components[0] Part.cnt: unknown field"},
      {R"({"prefab": "BadPart"})", "prefabs/BadPart.json: BadPart > components[0] Nope: unknown component"},
      {R"({"prefab": "Blue", "children": []})", "unknown entry \"children\" in a prefab use"},
  };
  for (const auto& c : cases) {
    // Without this, a message left by an earlier case could satisfy the check below.
    rt->log().clear();
    // Gives each case a known scene to keep, and shows that the runtime still loads a good
    // document after the refusal before it.
    ASSERT_TRUE(rt->loadSceneDocument(Json::parse(R"({"objects": [{"name": "Before"}]})"), "before.json"));
    std::string doc = std::string(R"({"objects": [)") + c.use + "]}";
    EXPECT_FALSE(rt->loadSceneDocument(Json::parse(doc), "bad.json")) << c.use;
    EXPECT_TRUE(rt->log().contains(c.expected))
        << c.use << "\nwanted: " << c.expected << "\ngot: " << lastMessage();
    EXPECT_NE(scene().find("Before"), nullptr) << "a refused file leaves the scene as it was: " << c.use;
  }
}

TEST_F(Prefabs, AssetsOfTwoPrefabsMustAgreeButTheSceneMayRedefineThem) {
  // Car comes before Blue, and the clash over Paint is reported against Blue.json, the later of
  // the two. The argument is the scene's own assets entry: empty, the clash stands; with a green
  // Paint, the scene's definition settles it for both.
  auto doc = [](const char* assets) {
    return Json::parse(std::string(R"({"assets": )") + assets +
                       R"(, "objects": [{"prefab": "Car"}, {"prefab": "Blue"}]})");
  };
  EXPECT_FALSE(rt->loadSceneDocument(doc("{}"), "bad.json"));
  EXPECT_TRUE(rt->log().contains("Blue.json: assets.materials.Paint: defined differently in"))
      << lastMessage();

  ASSERT_TRUE(rt->loadSceneDocument(doc(R"({"materials": {"Paint": {"colors": {"_Color": [0, 1, 0]}}}})"),
                                    "scene.json"))
      << lastMessage();
  auto* mesh = scene().find("Car/Roof")->getComponent<MeshRenderer>();
  EXPECT_EQ(mesh->material()->color(), (Rgba{0, 1, 0}));
}

TEST_F(Prefabs, ASceneBuildsFromThePrefabsItsCheckRead) {
  write("Scene.json", R"({"objects": [{"prefab": "Car"}]})");
  rt->loadScene("Scene");  // checked now, built at the end of the frame
  // Breaks the prefab between the check and the build. Finding the hub afterwards proves that the
  // build used what the check had read and did not go back to the file.
  write("prefabs/Car.json", R"({"object": )");
  rt->run(1);
  EXPECT_EQ(rt->activeSceneName(), "Scene");
  EXPECT_TRUE(scene().find("Car/Front/Hub")) << lastMessage();
}

// A scene loaded again is built from its first check only while its file and its prefabs read the same.
TEST_F(Prefabs, ASceneLoadedAgainShowsWhatItsFilesHoldNow) {
  // Gives -1 for a missing object or a missing component, a count that no prefab here has, so
  // either one fails the comparison.
  auto count = [&](const char* path) {
    GameObject* o = scene().find(path);
    Part* p = o ? o->getComponent<Part>() : nullptr;
    return p ? p->count : -1;
  };
  write("Scene.json", R"({"objects": [{"prefab": "Car"}]})");
  ASSERT_TRUE(rt->loadSceneNow("Scene")) << lastMessage();
  // Nothing has changed on file since the load before, so this one may reuse the first check.
  ASSERT_TRUE(rt->loadSceneNow("Scene")) << lastMessage();
  EXPECT_EQ(count("Car/Front"), 1);

  // Only a nested file changes: the scene uses Car, and Car uses Wheel. The new wheel has no Hub
  // although Car.json still refers to Car/Front/Hub, and the load is expected to succeed all the
  // same.
  write("prefabs/Wheel.json", R"({"object": {"name": "Wheel", "components": [{"Part": {"count": 7}}]}})");
  ASSERT_TRUE(rt->loadSceneNow("Scene")) << lastMessage();
  EXPECT_EQ(count("Car/Front"), 7);

  // Now the scene file changes and the prefabs stay, so the new name has to appear together with
  // the wheel's 7.
  write("Scene.json", R"({"objects": [{"prefab": "Car", "name": "Van"}]})");
  ASSERT_TRUE(rt->loadSceneNow("Scene")) << lastMessage();
  EXPECT_EQ(count("Van/Front"), 7);
  EXPECT_FALSE(scene().find("Car"));

  write("Scene.json", R"({"objects": [{"prefab": "Nope"}]})");
  EXPECT_FALSE(rt->loadSceneNow("Scene"));
  EXPECT_TRUE(scene().find("Van")) << "a refused file leaves the scene as it was";
}

}  // namespace
}  // namespace bus
