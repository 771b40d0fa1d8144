// The window draws the scene: through its cameras, between physics steps, with pictures, into textures and mirrors.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/window/Window.h"
#include "platform/ReflectJson.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RawImage.h"
#include "support/TestScene.h"
#include "window/WindowFixtures.h"

namespace bus {
namespace {

// Checks one pixel for each part of the picture: the lit cube at the centre, the camera's
// background in a corner and the interface panel near the bottom left. The picture goes through a
// PNG file, so capturing is tested along with drawing.
TEST(Window, DrawsTheSceneThroughItsCameraAndTheWidgetsOverIt) {
  Windowed win;
  ASSERT_NE(win.window, nullptr);
  test::TestScene& t = *win.scene;
  t.load(Json::parse(R"({
    "assets": {"materials": {"Red": {"colors": {"_Color": [1, 0, 0]}}}},
    "objects": [
      {"name": "Main Camera", "position": [0, 0, -5], "components": [{"Camera": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 1]}}]},
      {"name": "Box", "components": [{"MeshRenderer": {"mesh": "Cube", "materials": ["Red"]}}]},
      {"name": "Sun", "rotation": [0, 0, 0], "components": [{"Light": {"type": "Directional", "intensity": 1}}]},
      {"name": "Panel", "position": [100, 100, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Image": {"color": [0, 1, 0]}}]}
    ]})"));
  engine::Window* window = win.window.get();
  std::filesystem::path shot = std::filesystem::temp_directory_path() / "busgame-window-test.png";
  window->frame();
  // Has to come before the frame() it applies to; the frame above is drawn without a capture.
  window->captureNextFrame(shot);
  ASSERT_TRUE(window->frame()) << window->captureError();

  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(data, nullptr);
  // The decoded rows run from the top, three bytes to a pixel because stbi_load was asked for 3
  // channels. The panel is placed from the bottom, hence h - 100 below: in a picture 480 high that
  // is row 380 from the top.
  auto at = [&](int x, int yFromTop) {
    const unsigned char* p = data + (static_cast<std::size_t>(yFromTop) * w + x) * 3;
    return Pixel{p[0], p[1], p[2]};
  };
  // The pixels are copied out here, so the buffer and the file can go before the checks run.
  Pixel centre = at(w / 2, h / 2), corner = at(w - 5, 5), panel = at(100, h - 100);
  stbi_image_free(data);
  std::filesystem::remove(shot);
  EXPECT_GT(centre.r, 100);
  EXPECT_LT(centre.g, 60) << "the red cube in front of the camera";
  EXPECT_GT(corner.b, 200) << "the camera's background colour";
  EXPECT_GT(panel.g, 200) << "the green panel, 100 px from the bottom-left";
  EXPECT_LT(panel.r, 60);
}

/// The first column from the left on `row` (pixels from the bottom) that is clearly red, or -1.
int redFrom(const Shot& s, int row) {
  for (int x = 0; x < s.w; ++x)
    if (Pixel p = s.at(x, row); p.r > 120 && p.g < 60 && p.b < 60) return x;
  return -1;
}

// The same scan as redFrom for green; -1 again means none on the row, which callers must rule out
// before comparing columns.
int greenFrom(const Shot& s, int row) {
  for (int x = 0; x < s.w; ++x)
    if (Pixel p = s.at(x, row); p.g > 120 && p.r < 60 && p.b < 60) return x;
  return -1;
}

/// Moves every body by its velocity at each step, as physics would in empty space.
class DriftPhysics : public engine::PhysicsBackend {
 public:
  bool lineTest(Vec3, Vec3) override { return false; }
  // Leaves out gravity and collisions so that positions can be worked out by hand: at 30 m/s a
  // step of 0.02 s moves a body 0.6 m.
  void step(Scene& scene, float seconds) override {
    for (RigidBody* b : scene.findObjectsOfType<RigidBody>())
      b->transform().setPosition(b->transform().position() + b->velocity() * seconds);
  }
};

// Frames of 1/60 s against steps of 1/50 s: frames 5 and 6 each run a step, frame 7 runs none.
// An orthographic camera 10 m high over 480 rows: 48 pixels a metre, a step at 30 m/s is 29 px.
constexpr const char* kDriftingBodies = R"({
    "assets": {"materials": {"Red": {"colors": {"_Color": [1, 0, 0]}}}},
    "objects": [
      {"name": "Camera", "position": [0, 0, -10], "components": [{"Camera": {"orthographic": true, "orthographicSize": 5, "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}}]},
      {"name": "Sun", "components": [{"Light": {"type": "Directional", "intensity": 1}}]},
      {"name": "Smooth", "position": [-6, 3, 0],
       "components": [{"RigidBody": {"interpolate": true, "useGravity": false, "velocity": [30, 0, 0]}}],
       "children": [{"name": "Shell", "components": [{"MeshRenderer": {"mesh": "Cube", "materials": ["Red"]}}]}]},
      {"name": "Plain", "position": [-6, -3, 0],
       "components": [{"RigidBody": {"useGravity": false, "velocity": [30, 0, 0]}}, {"MeshRenderer": {"mesh": "Cube", "materials": ["Red"]}}]}
    ]})";

// Compares two bodies with the same velocity, one interpolating and one not. The mesh of the first
// is on a child object, so the test also shows that interpolation reaches children.
TEST(Window, DrawsInterpolatingBodiesBetweenTheirStepsAndOthersWhereTheyStand) {
  Windowed w;
  test::TestScene& t = *w.scene;
  t.runtime().setPhysics(std::make_unique<DriftPhysics>());
  t.load(Json::parse(kDriftingBodies));
  // Seven frames are run and the last three kept, so the pairs compared are one frame with a step
  // and one without.
  std::vector<Shot> shots = film(w, 7, {5, 6, 7});
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(t.runtime().physicsStepsLastFrame(), 0) << "frame 7 runs no step";
  // The camera looks at height 0, which is row 240; bodies 3 m above and below it are 144 pixels
  // away, on rows 384 and 96.
  const int smoothRow = 240 + 3 * 48, plainRow = 240 - 3 * 48;
  int smooth[3], plain[3];
  for (int i = 0; i < 3; ++i) {
    smooth[i] = redFrom(shots[static_cast<std::size_t>(i)], smoothRow);
    plain[i] = redFrom(shots[static_cast<std::size_t>(i)], plainRow);
    ASSERT_GE(smooth[i], 0) << "frame " << 5 + i;
    ASSERT_GE(plain[i], 0) << "frame " << 5 + i;
  }
  // 30 m/s over a 60th of a second is 24 px a frame, with or without a step in the frame.
  EXPECT_NEAR(smooth[1] - smooth[0], 24, 3) << "the body's child mesh moves with it";
  // Without interpolation this difference would be 0, as it is for the plain body below.
  EXPECT_NEAR(smooth[2] - smooth[1], 24, 3) << "and keeps moving on a frame without a step";
  // One step is 0.6 m, and 0.6 * 48 = 28.8 pixels.
  EXPECT_NEAR(plain[1] - plain[0], 29, 3) << "a plain body jumps a whole step";
  EXPECT_NEAR(plain[2] - plain[1], 0, 1) << "and stands still without one";
  // Five steps have run by frame 7, so x is -6 + 3 = -3. Interpolation may change what is drawn
  // but must not leak into the position that game code reads.
  EXPECT_NEAR(t.scene().find("Smooth")->transform().position().x, -6 + 5 * 0.6f, 1e-3f)
      << "the game's transform stays at the last step";
}

// If the camera followed the stepped position while the body was drawn at its interpolated one,
// the body would shake on screen. Columns of the body and of a fixed post, taken over three
// frames, show that both use the same position.
TEST(Window, ACameraPinnedToAnInterpolatingBodyRidesWithIt) {
  Windowed w;
  test::TestScene& t = *w.scene;
  t.runtime().setPhysics(std::make_unique<DriftPhysics>());
  Json doc = Json::parse(kDriftingBodies);
  // The camera follows an anchor on the body each frame, as the chase cameras do; a green post
  // stands still in the world.
  Json anchor = Json::parse(R"({"name": "campos1", "position": [3, -3, -10]})");
  // Ten metres tall, the post fills the height of the view, so it can be found on a row that the
  // bodies do not cross.
  Json post = Json::parse(R"({"name": "Post", "position": [0, 0, 0], "scale": [0.5, 10, 0.5],
      "components": [{"MeshRenderer": {"mesh": "Cube", "materials": ["Green"]}}]})");
  Json rig =
      Json::parse(R"({"name": "Rig", "components": [{"cameraposition": {"camera1": {"ref": "Camera"}}}]})");
  doc["assets"]["materials"]["Green"] = Json::parse(R"({"colors": {"_Color": [0, 1, 0]}})");
  // Index 2 is "Smooth" in kDriftingBodies, so reordering that list breaks this line. From the
  // body at (-6, 3, 0) the anchor lies at (-3, 0, -10): the camera keeps its height and distance
  // and has the body 3 m to its left.
  doc["objects"][2]["children"].push_back(anchor);
  doc["objects"].push_back(post);
  doc["objects"].push_back(rig);
  t.load(doc);
  std::vector<Shot> shots = film(w, 7, {5, 6, 7});
  ASSERT_EQ(shots.size(), 3u);
  const int row = 240 + 3 * 48;
  int body[3], world[3];
  for (int i = 0; i < 3; ++i) {
    body[i] = redFrom(shots[static_cast<std::size_t>(i)], row);
    // Row 300 is 1.25 m above the centre, between the two bodies: Smooth covers rows 360 to 408
    // and Plain 72 to 120.
    world[i] = greenFrom(shots[static_cast<std::size_t>(i)], 300);
    ASSERT_GE(body[i], 0) << "frame " << 5 + i;
    ASSERT_GE(world[i], 0) << "frame " << 5 + i;
  }
  EXPECT_NEAR(body[1], body[0], 1) << "the body holds still on screen";
  EXPECT_NEAR(body[2], body[1], 1);
  // The camera moves right, so the post moves left on screen; the earlier column is the larger,
  // which is why it comes first.
  EXPECT_NEAR(world[0] - world[1], 24, 3) << "while the world passes evenly";
  EXPECT_NEAR(world[1] - world[2], 24, 3);
}

// Puts four widgets side by side and probes each: a sprite, a tinted sprite, a raw texture and a
// sprite whose texture has a size but no pixel data.
TEST(Window, DrawsPicturesThatHavePixelsAndPlainColoursForThoseWithout) {
  Windowed w;
  test::TestScene& t = *w.scene;
  t.load(Json::parse(R"({
    "objects": [
      {"name": "Camera", "components": [{"Camera": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}}]},
      {"name": "Sprite", "position": [100, 100, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Image": {}}]},
      {"name": "Tinted", "position": [250, 100, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Image": {"color": [0, 1, 0]}}]},
      {"name": "Raw", "position": [400, 100, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"RawImage": {}}]},
      {"name": "Blank", "position": [550, 100, 0], "components": [{"RectTransform": {"sizeDelta": [60, 60]}}, {"Image": {"color": [1, 1, 0]}}]}
    ]})"));
  // Two rows, red over blue: the picture must come out the right way up.
  auto picture = Texture::make("RedOverBlue", 1, 2);
  // Four bytes to a pixel, red, green, blue and alpha, with the top row first.
  picture->pixels = {255, 0, 0, 255, 0, 0, 255, 255};
  auto white = Texture::make("White", 1, 1);
  white->pixels = {255, 255, 255, 255};
  t.scene().find("Sprite")->getComponent<Image>()->sprite = Sprite::covering(picture);
  t.scene().find("Tinted")->getComponent<Image>()->sprite = Sprite::covering(white);
  t.scene().find("Raw")->getComponent<RawImage>()->texture = picture;
  // The texture is 4 by 4 but its pixels are left unset, so the widget must fall back to its own
  // yellow.
  t.scene().find("Blank")->getComponent<Image>()->sprite = Sprite::covering(Texture::make("NoPixels", 4, 4));

  Shot shot = shoot(w);
  ASSERT_FALSE(shot.rgb.empty());
  struct Case {
    const char* what;
    int x, y;
    Pixel want;
  };
  // Rows count from the bottom. A widget 100 high centred on 100 covers 50 to 150, so 140 and 60
  // lie well inside its two halves, away from the seam at 100.
  const Case cases[] = {
      {"the sprite's top row", 100, 140, {255, 0, 0}},
      {"the sprite's bottom row", 100, 60, {0, 0, 255}},
      {"a white picture tinted green", 250, 100, {0, 255, 0}},
      {"the raw image's top row", 400, 140, {255, 0, 0}},
      {"the raw image's bottom row", 400, 60, {0, 0, 255}},
      {"no pixels: the image's colour", 550, 100, {255, 255, 0}},
  };
  for (const Case& c : cases) {
    Pixel p = shot.at(c.x, c.y);
    // The tolerance of 40 allows for small differences in drawing, while a swapped or missing
    // colour is off by 255 in some channel.
    EXPECT_NEAR(p.r, c.want.r, 40) << c.what;
    EXPECT_NEAR(p.g, c.want.g, 40) << c.what;
    EXPECT_NEAR(p.b, c.want.b, 40) << c.what;
  }
}

TEST(Window, AnImagesMaterialScrollsAndTintsItsPicture) {
  Windowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
  t.load(Json::parse(R"({
    "assets": {"materials": {"Backdrop": {"textures": {"_MainTex": null}}}},
    "objects": [
      {"name": "Camera", "components": [{"Camera": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}}]},
      {"name": "Panel", "position": [320, 240, 0], "components": [{"RectTransform": {"sizeDelta": [200, 100]}}, {"Image": {"material": "Backdrop"}}]}
    ]})"));
  // Red on the left, green on the right; sampled at the middles of the two halves.
  auto picture = Texture::make("RedGreen", 2, 1);
  picture->pixels = {255, 0, 0, 255, 0, 255, 0, 255};
  // A reference, not a copy: the changes made to it in the loop must show in the next picture.
  Material& m = *t.scene().find("Panel")->getComponent<Image>()->material;
  m.setTexture("_MainTex", picture);
  struct Case {
    const char* what;
    float offset;
    Rgba colour;
    Pixel left, right;
  };
  // With an offset of 0.5 the left probe, a quarter of the way across, samples at 0.75 and finds
  // green; the right one samples at 1.25, which wraps to 0.25 and finds red. A half grey tint
  // takes 255 down to about 128.
  const Case cases[] = {
      {"in place", 0, Rgba::white(), {255, 0, 0}, {0, 255, 0}},
      {"half a width on, the right half wrapping round", 0.5f, Rgba::white(), {0, 255, 0}, {255, 0, 0}},
      {"tinted by the material's colour", 0, {0.5f, 0.5f, 0.5f, 1}, {128, 0, 0}, {0, 128, 0}},
  };
  for (const Case& c : cases) {
    // Offset and colour are both set for each case, so nothing carries over from the one before.
    m.setMainTextureOffset({c.offset, 0});
    m.setColor(c.colour);
    Shot shot = shoot(w);
    ASSERT_FALSE(shot.rgb.empty());
    // The panel is 200 wide and centred on 320, so it covers 220 to 420, and 270 and 370 are the
    // middles of its halves.
    for (auto [x, want] : {std::pair{270, c.left}, std::pair{370, c.right}}) {
      Pixel p = shot.at(x, 240);
      EXPECT_NEAR(p.r, want.r, 40) << c.what << " at " << x;
      EXPECT_NEAR(p.g, want.g, 40) << c.what << " at " << x;
      EXPECT_NEAR(p.b, want.b, 40) << c.what << " at " << x;
    }
  }
}

// A camera that renders into a texture only when asked (as a mirror's does), and a quad in front
// of the screen's camera showing that texture: red where the cube is, the target's green elsewhere.
TEST(Window, ACameraRenderingIntoATextureShowsTheSceneOnTheMaterialsThatSampleIt) {
  Windowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
  // The masks keep the two views apart. Mask 1 takes layer 0 and mask 2 takes layer 1, so the main
  // camera cannot draw the cube itself, and red on the screen must have come through the texture.
  // The quad, on layer 0, is likewise hidden from the second camera.
  t.load(Json::parse(R"({
    "assets": {"materials": {"Red": {"colors": {"_Color": [1, 0, 0]}}, "Screen": {"colors": {"_Color": [1, 1, 1]}}}},
    "objects": [
      {"name": "Main", "position": [0, 0, -3], "components": [{"Camera": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0], "cullingMask": 1}}]},
      {"name": "Screen", "components": [{"MeshRenderer": {"mesh": "Quad", "materials": ["Screen"]}}]},
      {"name": "Behind", "position": [0, 0, 50], "components": [{"Camera": {"clearFlags": "SolidColor", "backgroundColor": [0, 1, 0], "cullingMask": 2}}]},
      {"name": "Cube", "layer": 1, "position": [0, 0, 55], "components": [{"MeshRenderer": {"mesh": "Cube", "materials": ["Red"]}}]},
      {"name": "Sun", "components": [{"Light": {"type": "Directional", "intensity": 1}}]}
    ]})"));
  Camera* behind = t.scene().find("Behind")->getComponent<Camera>();
  // Disabled so that it does not draw with the frame; the texture is filled by the explicit
  // Render() calls below.
  behind->setEnabled(false);
  behind->targetTexture = Texture::makeRenderTexture("View", 64, 64, 24);
  t.scene().find("Screen")->getComponent<MeshRenderer>()->sharedMaterial()->setTexture("_MainTex",
                                                                                       behind->targetTexture);
  // Rendering starts at frame 2, so the picture of frame 1 shows the quad before the texture is
  // filled and that of frame 3 after.
  std::vector<Shot> shots = film(w, 3, {1, 3}, [&](int f) {
    if (f >= 2) behind->Render();
  });
  ASSERT_EQ(shots.size(), 2u);
  ASSERT_FALSE(shots[1].rgb.empty());
  const Shot& shown = shots[1];
  Pixel centre = shown.at(shown.w / 2, shown.h / 2);
  EXPECT_GT(centre.r, 120) << "the cube, seen by the texture's camera";
  EXPECT_LT(centre.g, 60);
  // Forty pixels off the centre both ways is still on the quad but outside the cube's image.
  int quadX = shown.w / 2 + 40;
  Pixel edge = shown.at(quadX, shown.h / 2 + 40);
  EXPECT_GT(edge.g, 120) << "the target camera's background";
  Pixel before = shots[0].at(shown.w / 2, shown.h / 2);
  // The red cube has next to no green, so a high green value here rules it out.
  EXPECT_GT(before.g, 120) << "before its first Render the quad shows its plain colour, not the cube";
}

// The camera, a mirror ahead of it in the sun and a glowing red box behind it, all inside a big green box.
// Back faces are culled, so from inside the big box its walls are not drawn, straight or in the mirror: the
// background shows around the reflected red box.
TEST(Window, AMirrorShowsTheSceneBehindTheCameraAndCullsBackFacesInItsReflection) {
  Windowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
  // The plane's face points up by default, and turning it -90 degrees about x makes it face the
  // camera. The box is emissive, so its reflected side shows red whether or not the sun reaches
  // it.
  t.load(Json::parse(R"({
    "assets": {"materials": {
      "Red": {"colors": {"_Color": [1, 0, 0], "_EmissionColor": [1, 0, 0]}}, "Green": {"colors": {"_Color": [0, 1, 0]}},
      "Glass": {"colors": {"_Color": [1, 1, 1]}, "textures": {"_ReflectionTex": null}}}},
    "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"Camera": {"fieldOfView": 60, "clearFlags": "SolidColor", "backgroundColor": [0, 0, 1]}}]},
      {"name": "Mirror", "position": [0, 0, 4], "rotation": [-90, 0, 0], "scale": [0.3, 1, 0.3],
       "components": [{"MeshRenderer": {"mesh": "Plane", "materials": ["Glass"]}}, {"MirrorReflection": {}}]},
      {"name": "Behind", "position": [0, 0, -4], "components": [{"MeshRenderer": {"mesh": "Cube", "materials": ["Red"]}}]},
      {"name": "Room", "scale": [40, 40, 40], "components": [{"MeshRenderer": {"mesh": "Cube", "materials": ["Green"]}}]},
      {"name": "Sun", "rotation": [30, 0, 0], "components": [{"Light": {"type": "Directional", "intensity": 1}}]}
    ]})"));
  std::vector<Shot> shots = film(w, 3, {3});
  ASSERT_EQ(shots.size(), 1u);
  const Shot& s = shots[0];
  ASSERT_FALSE(s.rgb.empty());
  Pixel centre = s.at(s.w / 2, s.h / 2);
  EXPECT_GT(centre.r, 100) << "the red box behind the camera, in the mirror";
  EXPECT_LT(centre.g, 60);
  // This corner lies outside the mirror and checks the direct view; the probe beside the box
  // checks the reflected one.
  Pixel corner = s.at(10, 10);
  EXPECT_GT(corner.b, 200) << "the room's walls face away from the camera";
  EXPECT_LT(corner.g, 60);
  // The mirror's glass spans about 90 px at 4 m; between the box's edge and the glass's, the
  // reflection shows the background.
  Pixel besideBox = s.at(s.w / 2 + 38, s.h / 2);
  // The box's near face, at z = -3.5, is reflected to 11.5 m from the camera. With a 60 degree
  // view over 480 rows its half metre comes to about 18 pixels, so 38 is clear of it.
  EXPECT_GT(besideBox.b, 150) << "the room's walls face away from the reflection too";
  EXPECT_LT(besideBox.g, 60);
}

// Every shipped scene shows a picture: several colours, none of them filling nearly all of it.
TEST(Window, EveryShippedSceneDrawsAPicture) {
  const std::filesystem::path folder = std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  // Without this, a folder with no scenes would pass with nothing checked.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    engine::RuntimeOptions options;
    options.sceneFolder = folder;
    // A new window and runtime for each scene, so nothing left by one can colour the next.
    Windowed w(options);
    ASSERT_NE(w.window, nullptr);
    ASSERT_TRUE(w.scene->runtime().loadSceneNow(name));
    // Set after the load, so it silences what the running scene logs and not what loading reports.
    w.scene->runtime().log().setSink([](const LogEntry&) {});
    std::vector<Shot> shots = film(w, 4, {4});
    ASSERT_EQ(shots.size(), 1u);
    const Shot& s = shots[0];
    ASSERT_FALSE(s.rgb.empty());
    std::map<int, int> colours;
    int samples = 0;
    for (int y = 0; y < s.h; y += 4)
      for (int x = 0; x < s.w; x += 4, ++samples) {
        Pixel p = s.at(x, y);
        // Keeps the top four bits of each channel, so close shades count as one colour: (200, 100,
        // 50) gives 12, 6 and 3, packed as 0xC63.
        ++colours[(p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16)];
      }
    int most = 0;
    for (const auto& [c, n] : colours) most = std::max(most, n);
    EXPECT_GE(colours.size(), 5u);
    // With 19200 samples, one colour may hold at most 15359 of them; a blank or nearly blank
    // picture goes over that.
    EXPECT_LT(most, samples * 8 / 10);
  }
}

}  // namespace
}  // namespace bus
