/*
 * Tests the player's profile: the entry form with its avatar, the loaders that put picture files
 * on plates and images, and the name and avatar shown in the garage. Pictures are real files in a
 * temporary folder standing in for the device's storage, and choices pass from one screen to the
 * next through the key-value store. Most tests prepare files and keys first, then load a scene
 * from JSON and step it, since the start code reads both. A picture file may need a further frame
 * before it is on show.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "garage/GarageTestSupport.h"
#include "garage/Submit.h"
#include "platform/ReflectJson.h"
#include "platform/render/MeshRenderer.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RawImage.h"

namespace bus {
namespace {

namespace fs = std::filesystem;
using test::activeAt;
using test::link;
using test::textAt;

/// A storage root of its own, removed afterwards.
struct Storage {
  fs::path root;
  Storage() {
    root = fs::temp_directory_path() /
           ("busgame-garage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The cases of a looped test share one folder name, so each new Storage empties it before use.
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~Storage() { fs::remove_all(root); }
  // relative_path drops the leading slash. Joined with an absolute path, root would be discarded
  // and the file would land in the real /mnt/sdcard.
  fs::path local(const std::string& device) const { return root / fs::path(device).relative_path(); }
  /// A w × h picture file, every pixel (r, 0, 0).
  void picture(const std::string& device, int w, int h, unsigned char r = 200) const {
    // Creates the folder as well, so a test of whether the code makes it must not put a picture
    // there first.
    fs::create_directories(local(device).parent_path());
    std::ofstream out(local(device), std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    // Three bytes a pixel, so a 3 by 2 picture has 18 bytes after its header.
    for (int i = 0; i < w * h; ++i) out << static_cast<char>(r) << '\0' << '\0';
  }
  void junk(const std::string& device) const {
    fs::create_directories(local(device).parent_path());
    std::ofstream(local(device)) << "not a picture";
  }
};

constexpr const char* kAvatars = "/mnt/sdcard/Trevalon/Avatar/";
constexpr const char* kPlates = "/mnt/sdcard/Trevalon/Plate/";

// The form with three built-in avatars, each on its own texture so that they can be told apart.
// Both avatar images start on A0, and the loading and status objects start hidden.
Json profileDoc() {
  return {{"assets",
           {{"textures", {{"T0", Json::object()}, {"T1", Json::object()}, {"T2", Json::object()}}},
            {"sprites",
             {{"A0", {{"texture", "T0"}}}, {"A1", {{"texture", "T1"}}}, {"A2", {{"texture", "T2"}}}}}}},
          {"objects",
           {{{"name", "Profile"},
             {"components",
              {{{"Submit",
                 {{"Loading", link("UI/Loading")},
                  {"avatarImage", {link("UI/Avatar"), link("UI/Small")}},
                  {"avatars", {"A0", "A1", "A2"}},
                  {"nameInput", link("UI/Name")},
                  {"ageInput", link("UI/Age")},
                  {"carInput", link("UI/Car")},
                  {"statusTXT", link("UI/Status")},
                  {"garageSceneName", "Shop"},
                  {"skipButton", link("UI/Skip")}}}}}}},
            {{"name", "UI"},
             {"children",
              {{{"name", "Loading"}, {"active", false}},
               {{"name", "Avatar"}, {"components", {{{"Image", {{"sprite", "A0"}}}}}}},
               {{"name", "Small"}, {"components", {{{"Image", {{"sprite", "A0"}}}}}}},
               {{"name", "Name"}, {"components", {{{"InputField", Json::object()}}}}},
               {{"name", "Age"}, {"components", {{{"InputField", Json::object()}}}}},
               {{"name", "Car"}, {"components", {{{"Dropdown", {{"options", {"a", "b", "c"}}}}}}}},
               {{"name", "Status"}, {"active", false}, {"components", {{{"Text", Json::object()}}}}},
               {{"name", "Skip"}}}}}}}};
}

struct Profile {
  // Declared before the scene and so destroyed after it: the folder is still there while the scene
  // shuts down.
  Storage storage;
  test::TestScene t;
  // Set before any scene is loaded, so that start code looking for pictures stays inside the
  // temporary folder.
  Profile() { t.app()->setStorageRoot(storage.root); }
  // Can be called again on the same Profile: the scene is built anew, but the store keeps its
  // keys, as when the player comes back to the screen.
  void start() {
    t.load(profileDoc());
    t.step();
  }
  Submit& submit() { return *t.scene().findObjectOfType<Submit>(); }
  InputField& field(const char* path) { return *test::objectAt(t, path)->getComponent<InputField>(); }
  Image& image(const char* path) { return *test::objectAt(t, path)->getComponent<Image>(); }
};

TEST(Submit, FirstStartShowsAnEmptyProfileAndMakesTheAvatarFolder) {
  Profile p;
  p.start();
  // Skipping is offered once a profile has been completed, which the store does not yet say.
  EXPECT_FALSE(activeAt(p.t, "UI/Skip"));
  EXPECT_EQ(p.field("UI/Name").text, "");
  // The age shown is the number from the store, and a missing one reads as 0.
  EXPECT_EQ(p.field("UI/Age").text, "0");
  EXPECT_EQ(test::objectAt(p.t, "UI/Car")->getComponent<Dropdown>()->value, 0);
  EXPECT_TRUE(fs::is_directory(p.storage.local(kAvatars)));
  EXPECT_EQ(p.image("UI/Avatar").sprite->name, "A0");
}

TEST(Submit, ProfileIsAcceptedOnlyWithANameAndANonZeroAge) {
  // Accepted and message are separate because there are three outcomes. An empty name, an empty
  // age or an age of 0 shows the message; a name with an age that cannot be read as an int, such
  // as 2.5, is refused without one; the rest is saved.
  struct Case {
    const char* name;
    const char* age;
    bool accepted;
    bool message;
  } cases[] = {{"", "25", false, true},
               {"Ana", "", false, true},
               {"", "abc", false, true},
               {"Ana", "0", false, true},
               {"Ana", "abc", false, false},
               {"Ana", "2.5", false, false},
               {"Ana", "99999999999", false, false},
               {"Ana", "25", true, false},
               {"Ana", " +7 ", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.age);
    Profile p;
    p.start();
    p.field("UI/Name").type(c.name);
    p.field("UI/Age").type(c.age);
    test::objectAt(p.t, "UI/Car")->getComponent<Dropdown>()->choose(2);
    p.submit().SubmitPlayer();
    EXPECT_EQ(activeAt(p.t, "UI/Status"), c.message);
    if (c.message) {
      EXPECT_EQ(textAt(p.t, "UI/Status"), "Please fill informations or skip");
    }
    // The value 3 marks a completed profile; 0 is what a missing key reads as.
    EXPECT_EQ(p.t.store().getInt("StartMenu"), c.accepted ? 3 : 0);
    EXPECT_EQ(p.t.store().hasKey("PlayerName"), c.accepted);
    // Saving is immediate, but the change of scene needs some frames. A refused form stays in
    // Test, the name under which the scene was loaded.
    p.t.step(3);
    EXPECT_EQ(p.t.runtime().activeSceneName(), c.accepted ? "Shop" : "Test");
    if (c.accepted) {
      EXPECT_EQ(p.t.store().getString("PlayerName"), "Ana");
      EXPECT_EQ(p.t.store().getInt("PlayerCar"), 2);
      // Covers 25 and " +7 ", whose blanks and sign must not spoil the number.
      EXPECT_GT(p.t.store().getInt("PlayerAge"), 0);
    }
  }
}

TEST(Submit, CompletedProfileForwardsWithItsFieldsFilled) {
  Profile p;
  p.t.store().setInt("StartMenu", 3);
  p.t.store().setString("PlayerName", "Budi");
  p.t.store().setInt("PlayerAge", 31);
  p.start();
  EXPECT_TRUE(activeAt(p.t, "UI/Skip"));
  // After the first step the form is still there, filled in and with the loading object showing,
  // so its fields are read now, before the two further steps replace the scene.
  EXPECT_TRUE(activeAt(p.t, "UI/Loading"));
  EXPECT_EQ(p.field("UI/Name").text, "Budi");
  EXPECT_EQ(p.field("UI/Age").text, "31");
  p.t.step(2);
  EXPECT_EQ(p.t.runtime().activeSceneName(), "Shop");
}

TEST(Submit, BuiltInAvatarIsShownInEveryAvatarImageWithoutReadingFiles) {
  Profile p;
  // With a picture in the folder, an image that read files would show it in place of A2.
  p.storage.picture(std::string(kAvatars) + "me.ppm", 4, 4);
  p.start();
  p.submit().SelectAvatar(2);
  EXPECT_EQ(p.t.store().getInt("AvatarID"), 2);
  for (const char* path : {"UI/Avatar", "UI/Small"}) EXPECT_EQ(p.image(path).sprite->name, "A2") << path;
  p.submit().SelectAvatar(7);  // no such avatar: the pictures stay
  EXPECT_EQ(p.image("UI/Small").sprite->name, "A2");
  // The second start builds the images with A0 again, so A1 can come just from the stored number.
  p.t.store().setInt("AvatarID", 1);
  p.start();
  for (const char* path : {"UI/Avatar", "UI/Small"}) EXPECT_EQ(p.image(path).sprite->name, "A1") << path;
}

TEST(Submit, OwnPictureIsTheFirstFileListedInEveryAvatarImage) {
  Profile p;
  // The sizes differ so that the result tells which file was used: a width of 3 means a.ppm, which
  // is listed first.
  p.storage.picture(std::string(kAvatars) + "a.ppm", 3, 2);
  p.storage.picture(std::string(kAvatars) + "b.ppm", 5, 5);
  p.start();
  // One more step than start() makes, to let the requested picture arrive.
  p.t.step();
  for (const char* path : {"UI/Avatar", "UI/Small"}) {
    const Sprite& s = *p.image(path).sprite;
    ASSERT_TRUE(s.texture) << path;
    EXPECT_EQ(s.texture->width, 3);
    // The sprite covers the whole texture, with its pivot in the corner.
    EXPECT_EQ(s.rect.width, 3);
    EXPECT_EQ(s.rect.height, 2);
    EXPECT_EQ(s.pivot, (Vec2{0, 0}));
    EXPECT_EQ(s.pixelsPerUnit, 100);
    // Four bytes for each of the 6 pixels make 24, though the file has three per pixel.
    EXPECT_EQ(s.texture->pixels.size(), 3u * 2u * 4u);
  }
}

TEST(Submit, FileThatIsNoPictureLeavesTheAvatarAsItWas) {
  Profile p;
  // The name ends in .png but the content is plain text, so the file is listed and then fails to
  // decode.
  p.storage.junk(std::string(kAvatars) + "a.png");
  p.start();
  p.t.step();
  EXPECT_EQ(p.image("UI/Avatar").sprite->name, "A0");
  // The failure is noted once at debug level and is not counted as an error.
  EXPECT_EQ(p.t.log().count(LogLevel::Debug), 1u);
  EXPECT_EQ(p.t.log().count(LogLevel::Error), 0u);
}

TEST(Submit, AgeParsing) {
  // Blanks around the number and a single sign are accepted, while anything left over after the
  // digits fails the whole text. 2147483648 is one more than an int of 32 bits can hold.
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"25", true, 25},  {" 25\t", true, 25}, {"+7", true, 7},   {"-3", true, -3},
               {"0", true, 0},    {"", false, 0},      {" ", false, 0},   {"+", false, 0},
               {"+-5", false, 0}, {"12a", false, 0},   {"1 2", false, 0}, {"2147483648", false, 0}};
  for (const Case& c : cases) {
    int v = 0;
    EXPECT_EQ(parseAge(c.text, v), c.ok) << '"' << c.text << '"';
    // The value is compared for successful cases alone; nothing is expected of it after a failure.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// Both plates use the material Plate. FileIndex goes to the plate loader only, and the ImageLoader
// gets no path.
Json platesDoc(int fileIndex) {
  Json plate = {{"components", {{{"MeshRenderer", {{"materials", {"Plate"}}}}}}}};
  Json front = plate, back = plate;
  front["name"] = "Front";
  back["name"] = "Back";
  return {{"assets", {{"materials", {{"Plate", Json::object()}}}}},
          {"objects",
           {{{"name", "Loaders"},
             {"components",
              {{{"PlateLoader",
                 {{"target1", link("Front")}, {"target2", link("Back")}, {"FileIndex", fileIndex}}}},
               {{"ImageLoader", {{"Plate", link("Picture")}}}}}}},
            front,
            back,
            {{"name", "Picture"}, {"components", {{{"Image", Json::object()}}}}}}}};
}

TEST(PictureLoaders, PlatesTakeTheListedFileByNumber) {
  // The folder holds a single file, so 0 finds it and 1 points past the end of the listing,
  // leaving the plates without a texture.
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    Profile p;
    p.storage.picture(std::string(kPlates) + "plate.ppm", 8, 2);
    p.t.load(platesDoc(index));
    p.t.step(2);
    for (const char* name : {"Front", "Back"}) {
      auto m = test::objectAt(p.t, name)->getComponent<MeshRenderer>()->sharedMaterial();
      auto tex = m->getTexture("_MainTex");
      EXPECT_EQ(tex != nullptr, index == 0) << name;
      if (tex) {
        EXPECT_EQ(tex->width, 8);
      }
    }
    // The interface picture always takes the first file.
    auto sprite = test::objectAt(p.t, "Picture")->getComponent<Image>()->sprite;
    ASSERT_TRUE(sprite);
    // A width of 8 shows that the ImageLoader, though given no path, read the same folder as the
    // plates.
    EXPECT_EQ(sprite->rect.width, 8);
  }
}

TEST(PictureLoaders, OnlyTheInterfacePictureMakesItsFolder) {
  Profile p;
  Json doc = platesDoc(0);
  // Sends the ImageLoader to a different folder, since with a common one it would not be clear
  // which loader had created it.
  doc["objects"][0]["components"][1]["ImageLoader"]["path"] = "/mnt/sdcard/Trevalon/Pictures/";
  p.t.load(doc);
  p.t.step(2);
  EXPECT_FALSE(fs::exists(p.storage.local(kPlates)));
  EXPECT_TRUE(fs::is_directory(p.storage.local("/mnt/sdcard/Trevalon/Pictures/")));
  // The new folder is empty, so there is no file to make a sprite from.
  EXPECT_FALSE(test::objectAt(p.t, "Picture")->getComponent<Image>()->sprite);
}

TEST(GarageSettings, CameraRigIsHiddenInAGarageScene) {
  struct Case {
    const char* scene;
    bool rigShown;
  } cases[] = {{"Garage", false}, {"MyGarage2", false}, {"Day_Scene", true}};
  for (const Case& c : cases) {
    test::TestScene t;
    // The rig starts in the opposite state to the one expected, so the component has to act in
    // both directions: hide it in a garage and show it elsewhere.
    t.load({{"objects",
             {{{"name", "Bus"},
               {"components", {{{"GarageSettings", {{"cameraParent", link("Bus/Rig")}}}}}},
               {"children", {{{"name", "Rig"}, {"active", !c.rigShown}}}}}}}},
           c.scene);
    t.step();
    EXPECT_EQ(activeAt(t, "Bus/Rig"), c.rigShown) << c.scene;
  }
}

TEST(ProfileName, SavedNameIsShownInTheGarage) {
  test::TestScene t;
  // Stored before the load, so the name is there when the components start.
  t.store().setString("namapro", "Sari");
  Json text = {{"components", {{{"Text", Json::object()}}}}};
  Json a = text, b = text, shown = text;
  a["name"] = "A";
  b["name"] = "B";
  shown["name"] = "Shown";
  // Two components share the key: nama writes the name into A and B at start, and profilimage
  // saves an edited one from the Edit field.
  t.load({{"objects",
           {{{"name", "Profile"},
             {"components",
              {{{"nama", {{"tek", link("A")}, {"tek2", link("B")}}}},
               {{"profilimage", {{"inputtext", link("Edit")}, {"nama", link("Shown")}}}}}}},
            a,
            b,
            shown,
            {{"name", "Edit"}, {"components", {{{"InputField", Json::object()}}}}}}}});
  t.step();
  EXPECT_EQ(textAt(t, "A"), "Sari");
  EXPECT_EQ(textAt(t, "B"), "Sari");
  test::objectAt(t, "Edit")->getComponent<InputField>()->type("Joko");
  // No step follows, so the texts and the store below must have changed within the call itself.
  ASSERT_TRUE(test::callOp(*test::componentAt(t, "Profile", "profilimage"), "save"));
  EXPECT_EQ(textAt(t, "Shown"), "Joko");
  EXPECT_EQ(textAt(t, "B"), "Joko");  // the customisation menu's copy follows at once
  EXPECT_EQ(t.store().getString("namapro"), "Joko");
}

// A new player has no name stored: the plate keeps its own lettering rather than going blank.
TEST(ProfileName, NoNameStoredKeepsThePlatesOwnText) {
  test::TestScene t;
  // Links tek alone, so the component also has to cope with tek2 being left out.
  t.load({{"objects",
           {{{"name", "Profile"}, {"components", {{{"nama", {{"tek", link("Plate")}}}}}}},
            {{"name", "Plate"}, {"components", {{{"Text", {{"text", "B 2027 BUS"}}}}}}}}}});
  t.step();
  EXPECT_EQ(textAt(t, "Plate"), "B 2027 BUS");
}

TEST(ProfileName, GarageShowsTheAvatarChosenOnTheProfileScreen) {
  // A number from 1 up to the last avatar wins over an own file. With 0 the own picture is used if
  // there is one, otherwise T0. The numbers 9 and -1 match no avatar, so the image keeps the
  // texture it had.
  struct Case {
    int avatarId;
    bool ownFile;
    const char* shown;  // texture name, or "file" for the own picture
  } cases[] = {{2, true, "T2"}, {0, false, "T0"}, {0, true, "file"}, {9, false, "Blank"}, {-1, false, "Blank"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.avatarId) + (c.ownFile ? " with a file" : ""));
    Profile p;
    if (c.ownFile) p.storage.picture(std::string(kAvatars) + "me.ppm", 6, 6);
    p.t.store().setInt("AvatarID", c.avatarId);
    // Both images start with Blank, which makes one that was left alone recognisable by name.
    Json small = {{"components", {{{"RawImage", {{"texture", "Blank"}}}}}}};
    Json a = small, b = small;
    a["name"] = "Small";
    b["name"] = "Small2";
    p.t.load({{"assets",
               {{"textures",
                 {{"Blank", Json::object()}, {"T0", Json::object()}, {"T1", Json::object()}, {"T2", Json::object()}}}}},
              {"objects",
               {{{"name", "Profile"},
                 {"components",
                  {{{"profilimage",
                     {{"profil", link("Small")}, {"profil2", link("Small2")}, {"avatars", {"T0", "T1", "T2"}}}}}}}},
                a,
                b}}});
    // Two steps: one for the start code and one for a picture file to arrive.
    p.t.step(2);
    for (const char* path : {"Small", "Small2"}) {
      const auto& tex = test::objectAt(p.t, path)->getComponent<RawImage>()->texture;
      ASSERT_TRUE(tex) << path;
      if (std::string(c.shown) == "file") {
        // The own picture is recognised by its width of 6, as the file was written above.
        EXPECT_EQ(tex->width, 6) << path;
      } else {
        EXPECT_EQ(tex->name, c.shown) << path;
      }
    }
  }
}

}  // namespace
}  // namespace bus
