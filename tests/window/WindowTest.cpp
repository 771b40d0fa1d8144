// The window backend under a virtual display: the scene and the widgets reach the screen.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "body/lightsystem.h"
#include "driving/InputSystem.h"
#include "driving/VehicleController2017.h"
#include "driving/kmh.h"
#include "driving/spbu.h"
#include "engine/physics/BulletPhysics.h"
#include "engine/window/AdPlaceholders.h"
#include "engine/window/WindowApp.h"
#include "engine/window/WidgetPainter.h"
#include "engine/window/Window.h"
#include "platform/ReflectJson.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MainCamera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RawImage.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "support/TestScene.h"
#include "world/DayNightCycle.h"

namespace bus {
namespace {

struct Pixel {
  int r, g, b;
};

/// A test scene shown in a window (640 × 480 unless told), on the window's own services, with frames
/// of a fixed 1/60 s so that what each frame shows is known.
struct Windowed {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<test::TestScene> scene;
  explicit Windowed(engine::RuntimeOptions options = {}, int width = 640, int height = 480) {
    std::string error;
    window = engine::Window::open(width, height, error);
    EXPECT_NE(window, nullptr) << error;
    if (!window) {
      scene = std::make_unique<test::TestScene>();
      return;
    }
    scene = std::make_unique<test::TestScene>(nullptr, std::move(options), window->backends());
    window->attach(scene->runtime());
    window->setRealTime(false);
  }
  ~Windowed() { window.reset(); }  // the window goes before the runtime it shows
  Windowed(const Windowed&) = delete;
  Windowed& operator=(const Windowed&) = delete;
};

/// A 1280x720 window on the shipped scenes, with Bullet and a log kept off the test's output.
struct ShippedWindowed : Windowed {
  static constexpr int kWidth = 1280, kHeight = 720;
  explicit ShippedWindowed(int width = kWidth, int height = kHeight) : Windowed(shippedScenes(), width, height) {
    if (!window) return;
    scene->runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
    scene->runtime().log().setSink([](const LogEntry&) {});
  }
  static engine::RuntimeOptions shippedScenes() {
    engine::RuntimeOptions options;
    options.sceneFolder = std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
    return options;
  }
};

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
  window->captureNextFrame(shot);
  ASSERT_TRUE(window->frame()) << window->captureError();

  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(data, nullptr);
  auto at = [&](int x, int yFromTop) {
    const unsigned char* p = data + (static_cast<std::size_t>(yFromTop) * w + x) * 3;
    return Pixel{p[0], p[1], p[2]};
  };
  Pixel centre = at(w / 2, h / 2), corner = at(w - 5, 5), panel = at(100, h - 100);
  stbi_image_free(data);
  std::filesystem::remove(shot);
  EXPECT_GT(centre.r, 100);
  EXPECT_LT(centre.g, 60) << "the red cube in front of the camera";
  EXPECT_GT(corner.b, 200) << "the camera's background colour";
  EXPECT_GT(panel.g, 200) << "the green panel, 100 px from the bottom-left";
  EXPECT_LT(panel.r, 60);
}

/// Runs two frames of `w` in its window and returns the second as pixels, rows from the top.
struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  Pixel at(int x, int yFromBottom) const {
    const unsigned char* p = rgb.data() + (static_cast<std::size_t>(h - 1 - yFromBottom) * w + x) * 3;
    return Pixel{p[0], p[1], p[2]};
  }
};

Shot shoot(Windowed& w) {
  Shot shot;
  engine::Window* window = w.window.get();
  if (!window) return shot;
  std::filesystem::path file = std::filesystem::temp_directory_path() / "busgame-window-pictures.png";
  window->frame();
  window->captureNextFrame(file);
  EXPECT_TRUE(window->frame()) << window->captureError();
  int n = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &shot.w, &shot.h, &n, 3);
  if (data) shot.rgb.assign(data, data + static_cast<std::size_t>(shot.w) * shot.h * 3);
  stbi_image_free(data);
  std::filesystem::remove(file);
  return shot;
}

/// Runs frames 1 to `frames` of `w` in its window, calling `before` ahead of each, and returns the
/// frames numbered in `kept`.
std::vector<Shot> film(Windowed& w, int frames, std::set<int> kept,
                       const std::function<void(int)>& before = {}) {
  std::vector<Shot> shots;
  engine::Window* window = w.window.get();
  if (!window) return shots;
  // Named after the test, as the tests run side by side.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::path file = std::filesystem::temp_directory_path() / ("busgame-" + name + ".png");
  for (int f = 1; f <= frames; ++f) {
    if (before) before(f);
    if (kept.contains(f)) window->captureNextFrame(file);
    EXPECT_TRUE(window->frame()) << window->captureError();
    if (!kept.contains(f)) continue;
    Shot shot;
    int n = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &shot.w, &shot.h, &n, 3);
    if (data) shot.rgb.assign(data, data + static_cast<std::size_t>(shot.w) * shot.h * 3);
    stbi_image_free(data);
    shots.push_back(std::move(shot));
  }
  std::filesystem::remove(file);
  return shots;
}

/// The first column from the left on `row` (pixels from the bottom) that is clearly red, or -1.
int redFrom(const Shot& s, int row) {
  for (int x = 0; x < s.w; ++x)
    if (Pixel p = s.at(x, row); p.r > 120 && p.g < 60 && p.b < 60) return x;
  return -1;
}

int greenFrom(const Shot& s, int row) {
  for (int x = 0; x < s.w; ++x)
    if (Pixel p = s.at(x, row); p.g > 120 && p.r < 60 && p.b < 60) return x;
  return -1;
}

/// Moves every body by its velocity at each step, as physics would in empty space.
class DriftPhysics : public engine::PhysicsBackend {
 public:
  bool lineTest(Vec3, Vec3) override { return false; }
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

TEST(Window, DrawsInterpolatingBodiesBetweenTheirStepsAndOthersWhereTheyStand) {
  Windowed w;
  test::TestScene& t = *w.scene;
  t.runtime().setPhysics(std::make_unique<DriftPhysics>());
  t.load(Json::parse(kDriftingBodies));
  std::vector<Shot> shots = film(w, 7, {5, 6, 7});
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(t.runtime().physicsStepsLastFrame(), 0) << "frame 7 runs no step";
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
  EXPECT_NEAR(smooth[2] - smooth[1], 24, 3) << "and keeps moving on a frame without a step";
  EXPECT_NEAR(plain[1] - plain[0], 29, 3) << "a plain body jumps a whole step";
  EXPECT_NEAR(plain[2] - plain[1], 0, 1) << "and stands still without one";
  EXPECT_NEAR(t.scene().find("Smooth")->transform().position().x, -6 + 5 * 0.6f, 1e-3f)
      << "the game's transform stays at the last step";
}

TEST(Window, ACameraPinnedToAnInterpolatingBodyRidesWithIt) {
  Windowed w;
  test::TestScene& t = *w.scene;
  t.runtime().setPhysics(std::make_unique<DriftPhysics>());
  Json doc = Json::parse(kDriftingBodies);
  // The camera follows an anchor on the body each frame, as the chase cameras do; a green post
  // stands still in the world.
  Json anchor = Json::parse(R"({"name": "campos1", "position": [3, -3, -10]})");
  Json post = Json::parse(R"({"name": "Post", "position": [0, 0, 0], "scale": [0.5, 10, 0.5],
      "components": [{"MeshRenderer": {"mesh": "Cube", "materials": ["Green"]}}]})");
  Json rig =
      Json::parse(R"({"name": "Rig", "components": [{"cameraposition": {"camera1": {"ref": "Camera"}}}]})");
  doc["assets"]["materials"]["Green"] = Json::parse(R"({"colors": {"_Color": [0, 1, 0]}})");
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
    world[i] = greenFrom(shots[static_cast<std::size_t>(i)], 300);
    ASSERT_GE(body[i], 0) << "frame " << 5 + i;
    ASSERT_GE(world[i], 0) << "frame " << 5 + i;
  }
  EXPECT_NEAR(body[1], body[0], 1) << "the body holds still on screen";
  EXPECT_NEAR(body[2], body[1], 1);
  EXPECT_NEAR(world[0] - world[1], 24, 3) << "while the world passes evenly";
  EXPECT_NEAR(world[1] - world[2], 24, 3);
}

TEST(Window, LampsLightSurfacesNearThemAndMaterialsGlow) {
  Windowed w;
  test::TestScene& t = *w.scene;
  // A grey wall, lamps half a metre in front of it and two lamp covers: everything off first.
  t.load(Json::parse(R"({
    "assets": {"materials": {
      "Grey": {"colors": {"_Color": [0.5, 0.5, 0.5]}},
      "TailLamp": {"colors": {"_Color": [0.6, 0, 0]}, "floats": {"_Intensity": 0}},
      "Cover": {"colors": {"_Color": [0.3, 0.3, 0.3]}}}},
    "objects": [
      {"name": "Camera", "position": [0, 0, -10], "components": [{"Camera": {"orthographic": true, "orthographicSize": 5, "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}}]},
      {"name": "Sun", "rotation": [90, 0, 0], "components": [{"Light": {"type": "Directional", "intensity": 0.3}}]},
      {"name": "Wall", "scale": [14, 10, 1], "components": [{"MeshRenderer": {"mesh": "Quad", "materials": ["Grey"]}}]},
      {"name": "Brake", "position": [-4, 0, -0.5], "components": [{"Light": {"type": "Point", "color": [1, 0, 0], "intensity": 0, "range": 2}}]},
      {"name": "Away", "position": [0, 0, -0.5], "rotation": [0, 180, 0], "components": [{"Light": {"type": "Spot", "color": [1, 0, 0], "intensity": 0, "range": 2}}]},
      {"name": "Head", "position": [2.5, 0, -0.5], "components": [{"Light": {"type": "Spot", "color": [1, 0, 0], "intensity": 0, "range": 2}}]},
      {"name": "Glow", "position": [5.5, 2, -1], "components": [{"MeshRenderer": {"mesh": "Cube", "materials": ["TailLamp"]}}]},
      {"name": "Emit", "position": [5.5, -2, -1], "components": [{"MeshRenderer": {"mesh": "Cube", "materials": ["Cover"]}}]}
    ]})"));
  auto switchOn = [&](int frame) {
    if (frame != 2) return;
    for (const char* name : {"Brake", "Away", "Head"})
      t.scene().find(name)->getComponent<Light>()->intensity = 1;
    t.scene().find("Glow")->getComponent<MeshRenderer>()->sharedMaterial()->setFloat("_Intensity", 0.1f);
    t.scene().find("Emit")->getComponent<MeshRenderer>()->sharedMaterial()->setColor("_EmissionColor",
                                                                                     {0, 0.6f, 0, 1});
  };
  std::vector<Shot> shots = film(w, 2, {1, 2}, switchOn);
  ASSERT_EQ(shots.size(), 2u);
  const Shot &off = shots[0], &on = shots[1];
  auto column = [](float metres) { return 320 + static_cast<int>(metres * 48); };
  struct Case {
    const char* what;
    int x, y;
    int red, green;  // least rise in each channel when on; 0 wants it unchanged
  };
  const Case cases[] = {
      {"the wall before a point lamp", column(-4), 240, 60, 0},
      {"the wall beyond the lamp's range", column(-4), 240 + 3 * 48, 0, 0},
      {"the wall behind a spot facing away", column(0), 240, 0, 0},
      {"the wall a spot shines on", column(2.5f), 240, 60, 0},
      {"a material glowing by its intensity", column(5.5f), 240 + 2 * 48, 60, 0},
      {"a material with an emission colour", column(5.5f), 240 - 2 * 48, 0, 60},
  };
  for (const Case& c : cases) {
    Pixel a = off.at(c.x, c.y), b = on.at(c.x, c.y);
    if (c.red)
      EXPECT_GE(b.r - a.r, c.red) << c.what;
    else
      EXPECT_NEAR(b.r, a.r, 3) << c.what;
    if (c.green)
      EXPECT_GE(b.g - a.g, c.green) << c.what;
    else
      EXPECT_NEAR(b.g, a.g, 3) << c.what;
  }
}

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
  picture->pixels = {255, 0, 0, 255, 0, 0, 255, 255};
  auto white = Texture::make("White", 1, 1);
  white->pixels = {255, 255, 255, 255};
  t.scene().find("Sprite")->getComponent<Image>()->sprite = Sprite::covering(picture);
  t.scene().find("Tinted")->getComponent<Image>()->sprite = Sprite::covering(white);
  t.scene().find("Raw")->getComponent<RawImage>()->texture = picture;
  t.scene().find("Blank")->getComponent<Image>()->sprite = Sprite::covering(Texture::make("NoPixels", 4, 4));

  Shot shot = shoot(w);
  ASSERT_FALSE(shot.rgb.empty());
  struct Case {
    const char* what;
    int x, y;
    Pixel want;
  };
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
  Material& m = *t.scene().find("Panel")->getComponent<Image>()->material;
  m.setTexture("_MainTex", picture);
  struct Case {
    const char* what;
    float offset;
    Rgba colour;
    Pixel left, right;
  };
  const Case cases[] = {
      {"in place", 0, Rgba::white(), {255, 0, 0}, {0, 255, 0}},
      {"half a width on, the right half wrapping round", 0.5f, Rgba::white(), {0, 255, 0}, {255, 0, 0}},
      {"tinted by the material's colour", 0, {0.5f, 0.5f, 0.5f, 1}, {128, 0, 0}, {0, 128, 0}},
  };
  for (const Case& c : cases) {
    m.setMainTextureOffset({c.offset, 0});
    m.setColor(c.colour);
    Shot shot = shoot(w);
    ASSERT_FALSE(shot.rgb.empty());
    for (auto [x, want] : {std::pair{270, c.left}, std::pair{370, c.right}}) {
      Pixel p = shot.at(x, 240);
      EXPECT_NEAR(p.r, want.r, 40) << c.what << " at " << x;
      EXPECT_NEAR(p.g, want.g, 40) << c.what << " at " << x;
      EXPECT_NEAR(p.b, want.b, 40) << c.what << " at " << x;
    }
  }
}

void pushKey(SDL_EventType type, SDL_Scancode code, Uint16 mods) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  e.key.keysym.mod = mods;
  SDL_PushEvent(&e);
}

void pushMouse(SDL_EventType type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

TEST(Window, TypingMixedCaseTextWithShiftIntoAFieldKeepsEveryLetter) {
  Windowed win;
  ASSERT_NE(win.window, nullptr);
  test::TestScene& t = *win.scene;
  // The field sits in the middle of the window, where the display's pointer starts.
  t.load(Json::parse(R"({"objects": [
    {"name": "Name", "position": [320, 240, 0], "components": [{"RectTransform": {"sizeDelta": [300, 40]}}, {"InputField": {}}]}]})"));
  engine::Window& window = *win.window;
  ASSERT_TRUE(window.frame());
  pushMouse(SDL_MOUSEMOTION, 320, 240);
  pushMouse(SDL_MOUSEBUTTONDOWN, 320, 240);
  ASSERT_TRUE(window.frame());
  pushMouse(SDL_MOUSEBUTTONUP, 320, 240);
  ASSERT_TRUE(window.frame());
  const std::string text = "Ana Bus B";
  for (char c : text) {
    bool upper = c >= 'A' && c <= 'Z';
    SDL_Scancode code =
        c == ' ' ? SDL_SCANCODE_SPACE : static_cast<SDL_Scancode>(SDL_SCANCODE_A + (std::tolower(c) - 'a'));
    Uint16 mods = upper ? KMOD_LSHIFT : KMOD_NONE;
    // Shift held as the keyboard holds it, across the letter's own events.
    SDL_SetModState(static_cast<SDL_Keymod>(mods));
    if (upper) pushKey(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, mods);
    pushKey(SDL_KEYDOWN, code, mods);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.text[0] = c;
    SDL_PushEvent(&typed);
    ASSERT_TRUE(window.frame());
    pushKey(SDL_KEYUP, code, mods);
    if (upper) pushKey(SDL_KEYUP, SDL_SCANCODE_LSHIFT, KMOD_NONE);
    SDL_SetModState(KMOD_NONE);
    ASSERT_TRUE(window.frame());
  }
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_NONE);
  ASSERT_TRUE(window.frame());
  pushKey(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_NONE);
  ASSERT_TRUE(window.frame());
  ASSERT_TRUE(window.frame());
  EXPECT_EQ(t.scene().find("Name")->getComponent<InputField>()->text, text);
  EXPECT_TRUE(t.log().contains("type Name \"Ana Bus B\"")) << "the text went through the input stream";
  EXPECT_FALSE(t.runtime().input().getKey(Key::B)) << "keys typed into a field do not drive";
}

TEST(Window, AClickReachesAButtonWhileTheOverlayDrawsLabels) {
  Windowed win;
  ASSERT_NE(win.window, nullptr);
  test::TestScene& t = *win.scene;
  // The clock draws its labels every frame; their layer lies over the whole screen.
  t.load(Json::parse(R"({"objects": [
    {"name": "Sun", "components": [{"Light": {"type": "Directional"}}, {"DayNightCycle": {}}]},
    {"name": "Go", "position": [320, 240, 0], "components": [{"RectTransform": {"sizeDelta": [200, 60]}}, {"Image": {}}, {"Button": {}}]}]})"));
  engine::Window& window = *win.window;
  ASSERT_TRUE(window.frame());
  pushMouse(SDL_MOUSEMOTION, 320, 240);
  ASSERT_TRUE(window.frame());
  pushMouse(SDL_MOUSEBUTTONDOWN, 320, 240);
  ASSERT_TRUE(window.frame());
  pushMouse(SDL_MOUSEBUTTONUP, 320, 240);
  ASSERT_TRUE(window.frame());
  ASSERT_TRUE(window.frame());
  EXPECT_TRUE(t.log().contains("press Go"));
}

TEST(Window, AToggleShowsItsTickInTheMiddleOfItsSquare) {
  Windowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
  t.load(Json::parse(R"({"objects": [
    {"name": "Camera", "components": [{"Camera": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}}]},
    {"name": "On", "position": [320, 240, 0], "components": [{"RectTransform": {"sizeDelta": [44, 44]}},
      {"Image": {"color": [0.1, 0.3, 0.9]}}, {"Toggle": {"isOn": true}}]}]})"));
  Shot shot = shoot(w);
  ASSERT_FALSE(shot.rgb.empty());
  Pixel middle = shot.at(320, 240);
  EXPECT_GT(middle.g, 150) << "the green tick";
  EXPECT_LT(middle.b, 160);
  Pixel corner = shot.at(300, 258);  // inside the rect, outside the centred box
  EXPECT_GT(corner.b, 150) << "the background around the box";
}

TEST(Window, OnlyAnInteractableSliderIsDragged) {
  for (bool interactable : {true, false}) {
    SCOPED_TRACE(interactable);
    Windowed win;
    ASSERT_NE(win.window, nullptr);
    test::TestScene& t = *win.scene;
    Json doc = Json::parse(R"({"objects": [
      {"name": "Bar", "position": [320, 240, 0], "components": [{"RectTransform": {"sizeDelta": [200, 20]}},
        {"Slider": {"minValue": 0, "maxValue": 10, "wholeNumbers": true}}]}]})");
    doc["objects"][0]["components"][1]["Slider"]["interactable"] = interactable;
    t.load(doc);
    engine::Window& window = *win.window;
    ASSERT_TRUE(window.frame());
    pushMouse(SDL_MOUSEMOTION, 225, 240);
    ASSERT_TRUE(window.frame());
    pushMouse(SDL_MOUSEBUTTONDOWN, 225, 240);
    ASSERT_TRUE(window.frame());
    for (int x = 250; x <= 410; x += 40) {
      pushMouse(SDL_MOUSEMOTION, x, 240);
      ASSERT_TRUE(window.frame());
    }
    pushMouse(SDL_MOUSEBUTTONUP, 410, 240);
    ASSERT_TRUE(window.frame());
    ASSERT_TRUE(window.frame());
    EXPECT_EQ(t.log().contains("slide Bar"), interactable);
  }
}

TEST(WidgetPainter, ThePointerGoesToTheTopmostWidgetOrTheControlItBelongsTo) {
  test::TestScene t;
  t.load(Json::parse(R"({
    "objects": [
      {"name": "Back", "position": [200, 200, 0], "components": [{"RectTransform": {"sizeDelta": [300, 300]}}, {"Button": {}}],
       "children": [
         {"name": "Icon", "position": [-100, 0, 0], "components": [{"RectTransform": {"sizeDelta": [40, 40]}}, {"Image": {}}]},
         {"name": "Label", "position": [0, -100, 0], "components": [{"RectTransform": {"sizeDelta": [100, 40]}}, {"Text": {"text": "Go"}}]}
       ]},
      {"name": "Window", "position": [300, 200, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Image": {}}],
       "children": [
         {"name": "Ok", "position": [0, 30, 0], "components": [{"RectTransform": {"sizeDelta": [60, 20]}}, {"Button": {}}]}
       ]},
      {"name": "Hidden", "active": false, "position": [200, 100, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Image": {}}]},
      {"name": "Field", "position": [600, 400, 0], "components": [{"RectTransform": {"sizeDelta": [80, 30]}}, {"InputField": {}}]}
    ]})"));
  struct Case {
    Vec2 point;
    const char* receiver;  // null: nothing takes the pointer there
  };
  const Case cases[] = {
      {{100, 300}, "Back"},   // on the button alone
      {{100, 200}, "Back"},   // on its icon: the picture is part of the button
      {{200, 100}, "Back"},   // on its label; the hidden panel there takes nothing
      {{300, 180}, nullptr},  // on the window over the button: the window keeps the click
      {{300, 230}, "Ok"},     // on the window's own button
      {{600, 400}, "Field"},  // a field is a control too
      {{500, 500}, nullptr},  // on nothing
  };
  for (const Case& c : cases) {
    const GameObject* got = engine::WidgetPainter::receiverAt(t.scene(), c.point);
    EXPECT_EQ(got ? got->name() : "(none)", c.receiver ? c.receiver : "(none)")
        << c.point.x << ", " << c.point.y;
  }
}

TEST(WidgetPainter, CanvasesOfHigherSortingOrderAreOnTopWhateverTheSceneOrder) {
  test::TestScene t;
  // Four overlapping buttons under their canvases; scene order alone would put Late on top.
  t.load(Json::parse(R"({
    "objects": [
      {"name": "Top", "components": [{"Canvas": {"sortingOrder": 2}}],
       "children": [{"name": "High", "position": [200, 200, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Button": {}}]}]},
      {"name": "World", "children": [
        {"name": "Dash", "components": [{"Canvas": {"sortingOrder": 1}}],
         "children": [{"name": "Middle", "position": [250, 200, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Button": {}}],
           "children": [{"name": "Inner", "components": [{"Canvas": {"sortingOrder": -5}}],
             "children": [{"name": "Nested", "position": [300, 220, 0], "components": [{"RectTransform": {"sizeDelta": [40, 40]}}, {"Button": {}}]}]}]}]}]},
      {"name": "Base", "components": [{"Canvas": {}}],
       "children": [{"name": "Early", "position": [300, 200, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Button": {}}]}]},
      {"name": "Also", "components": [{"Canvas": {}}],
       "children": [{"name": "Late", "position": [340, 200, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Button": {}}]}]},
      {"name": "Off", "components": [{"Canvas": {"sortingOrder": 9}}],
       "children": [{"name": "Hidden", "position": [360, 200, 0], "components": [{"RectTransform": {"sizeDelta": [60, 60]}}, {"Button": {}}]}]}
    ]})"));
  t.scene().find("Off")->getComponent<Canvas>()->setEnabled(false);
  struct Case {
    Vec2 point;
    const char* receiver;
  };
  const Case cases[] = {
      {{240, 200}, "High"},    // over Middle, which comes later in the scene
      {{290, 180}, "Middle"},  // over Early and Late, of a lower canvas
      {{300, 220}, "Nested"},  // over Early and Late: a canvas inside another goes with the outer one
      {{345, 200}, "Late"},    // Early and Late share an order: the later one is on top
      {{370, 180}, "Late"},    // a disabled canvas hides its buttons and takes no clicks
  };
  for (const Case& c : cases) {
    const GameObject* got = engine::WidgetPainter::receiverAt(t.scene(), c.point);
    EXPECT_EQ(got ? got->name() : "(none)", c.receiver) << c.point.x << ", " << c.point.y;
  }
  std::vector<std::string> order;
  for (const GameObject* o : engine::WidgetPainter::drawingOrder(t.scene()))
    if (o->getComponent<Button>()) order.push_back(o->name());
  EXPECT_EQ(order, (std::vector<std::string>{"Early", "Late", "Middle", "Nested", "High"}));
}

TEST(Window, OverlayLabelsRunningPastTheRightEdgeAreSetFlushWithIt) {
  Windowed w;
  ASSERT_NE(w.window, nullptr);
  // The day-night clock puts its labels 50 px from the right edge: too little for its text at the
  // size of labels 28 px high.
  w.scene->load(Json::parse(R"({"objects": [
      {"name": "Camera", "components": [{"Camera": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}}]},
      {"name": "Sun", "components": [{"Light": {"type": "Directional"}}, {"DayNightCycle": {"_guiHeight": 28}}]}]})"));
  w.scene->runtime().log().setSink([](const LogEntry&) {});
  std::vector<Shot> shots = film(w, 3, {3});
  ASSERT_EQ(shots.size(), 1u);
  const Shot& s = shots[0];
  ASSERT_FALSE(s.rgb.empty());
  auto rightmostLit = [&](int fromTop, int toTop) {
    int right = -1;
    for (int y = fromTop; y < toTop; ++y)
      for (int x = s.w - 120; x < s.w; ++x)
        if (Pixel p = s.at(x, s.h - 1 - y); p.r > 200 && p.g > 200 && p.b > 200) right = std::max(right, x);
    return right;
  };
  int day = rightmostLit(5, 23), clock = rightmostLit(28, 48);
  EXPECT_GT(clock, s.w - 12) << "the clock ends close to the edge";
  EXPECT_LT(clock, s.w - 2) << "and is not cut by it";
  EXPECT_NEAR(day, clock, 3) << "\"Day 1\" lines up with the clock";
}

TEST(Window, TheSkyIsDayAtBlendOneAndNightAtZero) {
  Windowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
  t.load(Json::parse(
      R"({"objects": [{"name": "Camera", "components": [{"Camera": {"clearFlags": "Skybox"}}]}]})"));
  auto sky = std::make_shared<Material>();
  t.runtime().rendering().skybox = sky;
  auto brightness = [&](float blend) {
    sky->setFloat("_Blend", blend);
    Shot s = shoot(w);
    Pixel p = s.rgb.empty() ? Pixel{0, 0, 0} : s.at(s.w / 2, s.h / 2);
    return p.r + p.g + p.b;
  };
  int day = brightness(1), night = brightness(0);
  EXPECT_GT(day, night + 200) << "day " << day << ", night " << night;
}

// A camera that renders into a texture only when asked (as a mirror's does), and a quad in front
// of the screen's camera showing that texture: red where the cube is, the target's green elsewhere.
TEST(Window, ACameraRenderingIntoATextureShowsTheSceneOnTheMaterialsThatSampleIt) {
  Windowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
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
  behind->setEnabled(false);
  behind->targetTexture = Texture::makeRenderTexture("View", 64, 64, 24);
  t.scene().find("Screen")->getComponent<MeshRenderer>()->sharedMaterial()->setTexture("_MainTex",
                                                                                       behind->targetTexture);
  std::vector<Shot> shots = film(w, 3, {1, 3}, [&](int f) {
    if (f >= 2) behind->Render();
  });
  ASSERT_EQ(shots.size(), 2u);
  ASSERT_FALSE(shots[1].rgb.empty());
  const Shot& shown = shots[1];
  Pixel centre = shown.at(shown.w / 2, shown.h / 2);
  EXPECT_GT(centre.r, 120) << "the cube, seen by the texture's camera";
  EXPECT_LT(centre.g, 60);
  int quadX = shown.w / 2 + 40;
  Pixel edge = shown.at(quadX, shown.h / 2 + 40);
  EXPECT_GT(edge.g, 120) << "the target camera's background";
  Pixel before = shots[0].at(shown.w / 2, shown.h / 2);
  EXPECT_GT(before.g, 120) << "before its first Render the quad shows its plain colour, not the cube";
}

void pushFinger(SDL_EventType type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

TEST(Window, FingersReachTheInputPortAsTouchesSeveralAtOnce) {
  Windowed win;
  ASSERT_NE(win.window, nullptr);
  test::TestScene& t = *win.scene;
  engine::Window& window = *win.window;
  ASSERT_TRUE(window.frame());
  // Two fingers on the pedals: each went down, and one slid in the same frame, in pixels from the
  // bottom-left of the 640 × 480 window.
  pushFinger(SDL_FINGERDOWN, 501, 0.25f, 0.75f);
  pushFinger(SDL_FINGERDOWN, 502, 0.75f, 0.75f);
  pushFinger(SDL_FINGERMOTION, 502, 0.75f, 0.5f);
  ASSERT_TRUE(window.frame());
  const Input& in = t.runtime().input();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.getTouch(1).phase, TouchPhase::Began);
  EXPECT_NE(in.getTouch(0).fingerId, in.getTouch(1).fingerId);
  EXPECT_EQ(in.getTouch(0).position, (Vec2{160, 120}));
  EXPECT_EQ(in.getTouch(1).position, (Vec2{480, 240}));
  // Held, they stay; one moves, then both come up.
  ASSERT_TRUE(window.frame());
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
  pushFinger(SDL_FINGERMOTION, 501, 0.5f, 0.75f);
  ASSERT_TRUE(window.frame());
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.getTouch(0).position, (Vec2{320, 120}));
  pushFinger(SDL_FINGERUP, 501, 0.5f, 0.75f);
  pushFinger(SDL_FINGERUP, 502, 0.75f, 0.5f);
  ASSERT_TRUE(window.frame());
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
  ASSERT_TRUE(window.frame());
  EXPECT_EQ(in.touchCount(), 0);
}

// The window's fingers work the on-screen controls each as its own pointer: one holds the gas while
// another brakes and lifts, and a third taps a switch, on a 19.5:9 screen whose pedals keep to its
// right edge.
TEST(Window, EachFingerWorksItsOwnControlThroughTheWindowsTouchEvents) {
  Windowed win({}, 1560, 720);
  ASSERT_NE(win.window, nullptr);
  test::TestScene& t = *win.scene;
  t.load(Json::parse(R"({"objects": [
    {"name": "Main", "components": [{"MainUtility": {}}]},
    {"name": "Purse", "components": [{"T_Money": {"totalMoneyKey": "Money"}}]},
    {"name": "GasOn"}, {"name": "BrakeOn"},
    {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
      {"name": "Gas", "position": [1196, 142, 0], "components": [{"RectTransform": {"sizeDelta": [108, 220]}}, {"Image": {}},
        {"EventTrigger": {"pointerDown": [{"target": {"ref": "Main"}, "component": "MainUtility", "operation": "SetTrue", "arg": {"ref": "GasOn"}}],
                          "pointerUp": [{"target": {"ref": "Main"}, "component": "MainUtility", "operation": "SetFalse", "arg": {"ref": "GasOn"}}]}}]},
      {"name": "Brake", "position": [1064, 110, 0], "components": [{"RectTransform": {"sizeDelta": [128, 156]}}, {"Image": {}},
        {"EventTrigger": {"pointerDown": [{"target": {"ref": "Main"}, "component": "MainUtility", "operation": "SetTrue", "arg": {"ref": "BrakeOn"}}],
                          "pointerUp": [{"target": {"ref": "Main"}, "component": "MainUtility", "operation": "SetFalse", "arg": {"ref": "BrakeOn"}}]}}]},
      {"name": "Door", "position": [62, 600, 0], "components": [{"RectTransform": {"sizeDelta": [100, 40]}}, {"Image": {}},
        {"Button": {"onClick": [{"target": {"ref": "Purse"}, "component": "T_Money", "operation": "ChangeMoney", "arg": 1}]}}]}
    ]}]})"));
  GameObject* gas = t.scene().find("GasOn");
  GameObject* brake = t.scene().find("BrakeOn");
  ASSERT_TRUE(gas && brake);
  gas->setActive(false);
  brake->setActive(false);
  engine::Window& window = *win.window;
  ASSERT_TRUE(window.frame());
  const int money = t.store().getInt("Money");
  // Where a widget placed at (x, y) of the 1280 x 720 reference shows, as SDL's fractions of the
  // window from its top-left: the pedals moved right with the screen's edge.
  auto fx = [](float x, bool right) { return (x + (right ? 280.0f : 0.0f)) / 1560; };
  auto fy = [](float y) { return 1 - y / 720; };
  pushFinger(SDL_FINGERDOWN, 701, fx(1196, true), fy(142));
  ASSERT_TRUE(window.frame());
  EXPECT_TRUE(gas->activeSelf());
  pushFinger(SDL_FINGERDOWN, 702, fx(1064, true), fy(110));
  ASSERT_TRUE(window.frame());
  EXPECT_TRUE(gas->activeSelf() && brake->activeSelf()) << "a second finger brakes while the first holds the gas";
  pushFinger(SDL_FINGERUP, 702, fx(1064, true), fy(110));
  ASSERT_TRUE(window.frame());
  EXPECT_TRUE(gas->activeSelf()) << "lifting the braking finger leaves the gas held";
  EXPECT_FALSE(brake->activeSelf());
  pushFinger(SDL_FINGERDOWN, 703, fx(62, false), fy(610));
  ASSERT_TRUE(window.frame());
  pushFinger(SDL_FINGERUP, 703, fx(62, false), fy(610));
  ASSERT_TRUE(window.frame());
  EXPECT_EQ(t.store().getInt("Money"), money + 1) << "a third finger taps the switch";
  pushFinger(SDL_FINGERDOWN, 704, fx(62, false), fy(590));
  pushFinger(SDL_FINGERUP, 704, fx(62, false), fy(590));
  ASSERT_TRUE(window.frame());
  ASSERT_TRUE(window.frame());
  EXPECT_EQ(t.store().getInt("Money"), money + 2) << "a tap quicker than a frame";
  EXPECT_TRUE(gas->activeSelf());
  pushFinger(SDL_FINGERUP, 701, fx(1196, true), fy(142));
  ASSERT_TRUE(window.frame());
  EXPECT_FALSE(gas->activeSelf());
}

// A box and a ball over the ground under a sun that casts shadows: the ground darkens under them,
// and nowhere once the sun's shadows are off.
TEST(Window, TheSunCastsShadowsOnlyWhenItsLightSaysSo) {
  Windowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
  t.load(Json::parse(R"({
    "assets": {"materials": {"Grey": {"colors": {"_Color": [0.8, 0.8, 0.8]}}, "Red": {"colors": {"_Color": [1, 0, 0]}}}},
    "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 6, -10], "rotation": [30, 0, 0], "components": [{"Camera": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 1]}}]},
      {"name": "Ground", "components": [{"MeshRenderer": {"mesh": "Plane", "materials": ["Grey"]}}]},
      {"name": "Box", "position": [0, 1.5, 0], "components": [{"MeshRenderer": {"mesh": "Cube", "materials": ["Red"]}}]},
      {"name": "Ball", "position": [-2.5, 1, 1], "components": [{"MeshRenderer": {"mesh": "Sphere", "materials": ["Red"]}}]},
      {"name": "Sun", "rotation": [60, 30, 0], "components": [{"Light": {"type": "Directional", "intensity": 1, "shadows": "Hard"}}]}
    ]})"));
  Light* sun = t.scene().find("Sun")->getComponent<Light>();
  Shot on = shoot(w);
  sun->shadows = LightShadows::None;
  Shot off = shoot(w);
  ASSERT_FALSE(on.rgb.empty());
  ASSERT_FALSE(off.rgb.empty());
  // Grey ground in both pictures, clearly darker with shadows.
  int shaded = 0, lighter = 0;
  for (int y = 0; y < on.h; ++y)
    for (int x = 0; x < on.w; ++x) {
      Pixel a = on.at(x, y), b = off.at(x, y);
      bool ground = std::abs(b.r - b.g) < 10 && std::abs(b.g - b.b) < 10 && b.r > 60;
      if (!ground) continue;
      if (a.r + a.g + a.b < b.r + b.g + b.b - 60) ++shaded;
      if (a.r + a.g + a.b > b.r + b.g + b.b + 6) ++lighter;
    }
  EXPECT_GT(shaded, on.w * on.h / 400) << "shadows of the box and the ball on the ground";
  EXPECT_EQ(lighter, 0) << "shadows only take light away";
}

// The camera, a mirror ahead of it in the sun and a glowing red box behind it, all inside a big green box.
// Back faces are culled, so from inside the big box its walls are not drawn, straight or in the mirror: the
// background shows around the reflected red box.
TEST(Window, AMirrorShowsTheSceneBehindTheCameraAndCullsBackFacesInItsReflection) {
  Windowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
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
  Pixel corner = s.at(10, 10);
  EXPECT_GT(corner.b, 200) << "the room's walls face away from the camera";
  EXPECT_LT(corner.g, 60);
  // The mirror's glass spans about 90 px at 4 m; between the box's edge and the glass's, the
  // reflection shows the background.
  Pixel besideBox = s.at(s.w / 2 + 38, s.h / 2);
  EXPECT_GT(besideBox.b, 150) << "the room's walls face away from the reflection too";
  EXPECT_LT(besideBox.g, 60);
}

// Every shipped scene shows a picture: several colours, none of them filling nearly all of it.
// At the pumps of the driving scene, clicks on the window reach the refuel panel, and the bus
// drives on from there on the window's own pedal.
TEST(Window, TheFuelStationsRefuelTakesAClickAndTheBusDrivesOnFromTheGasPedal) {
  ShippedWindowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
  ASSERT_TRUE(t.runtime().loadSceneNow("Day_Scene"));
  // Until the start's fade has gone from over the screen.
  for (int i = 0; i < 600 && (i < 3 || t.scene().find("Menu/StartFade")); ++i) ASSERT_TRUE(w.window->frame());
  ASSERT_FALSE(t.scene().find("Menu/StartFade"));
  auto* car = t.scene().findObjectOfType<VehicleController2017>();
  auto* input = t.scene().findObjectOfType<InputSystem>();
  auto* station = t.scene().findObjectOfType<spbu>();
  ASSERT_TRUE(car && input && station);
  // The drive in is the headless tests'; here the station takes the bus as its zone would.
  Collider* body = nullptr;
  for (Collider* c : t.scene().findObjectsOfType<Collider>())
    if (!body && !c->isTrigger && c->gameObject().compareTag("Player")) body = c;
  ASSERT_TRUE(body);
  kmh& tank = *car->gameObject().getComponent<kmh>();
  tank.bensin = tank.max / 2;
  const int balance = t.store().getInt("rp");
  station->onZoneEnter(*body);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.window->frame());
  ASSERT_TRUE(t.scene().find("Canvas/RefuelPanel"));
  EXPECT_FALSE(t.scene().find("Canvas/Controls"));
  EXPECT_TRUE(input->handBrake);

  // REFUEL, where the panel shows it on a 1280 × 720 screen.
  pushMouse(SDL_MOUSEMOTION, 520, 435);
  ASSERT_TRUE(w.window->frame());
  pushMouse(SDL_MOUSEBUTTONDOWN, 520, 435);
  ASSERT_TRUE(w.window->frame());
  pushMouse(SDL_MOUSEBUTTONUP, 520, 435);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.window->frame());
  EXPECT_FALSE(t.scene().find("Canvas/RefuelPanel"));
  ASSERT_TRUE(t.scene().find("Canvas/Controls"));
  EXPECT_FALSE(input->handBrake);
  EXPECT_NEAR(tank.bensin, tank.max, 0.1f);
  // The half tank is paid for (the few frames' burn may add a rupiah), and the screen says so.
  const int paid = balance - t.store().getInt("rp");
  EXPECT_NEAR(paid, tank.max / 2 * static_cast<float>(station->pricePerLitre), 1.0f);
  EXPECT_GT(paid, 0);
  GameObject* receipt = t.scene().find("RouteCanvas/FuelReceipt");
  ASSERT_TRUE(receipt);
  EXPECT_EQ(receipt->getComponent<Text>()->text.rfind("Paid Rp. " + std::to_string(paid) + " for ", 0), 0u);

  // Two seconds on the GAS pedal.
  const Vec3 from = car->transform().position();
  pushMouse(SDL_MOUSEMOTION, 1196, 578);
  ASSERT_TRUE(w.window->frame());
  pushMouse(SDL_MOUSEBUTTONDOWN, 1196, 578);
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(w.window->frame());
  pushMouse(SDL_MOUSEBUTTONUP, 1196, 578);
  ASSERT_TRUE(w.window->frame());
  EXPECT_GT(Vec3::Distance(car->transform().position(), from), 1.0f);
  EXPECT_GT(car->currentSpeed, 2);
}

/// Where `world` lands on a `width` × `height` screen through `cam`, in pixels from the bottom-left.
Vec2 onScreen(const Camera& cam, Vec3 world, int width, int height) {
  Vec4 clip = cam.projectionMatrix(static_cast<float>(width) / static_cast<float>(height)) *
              (cam.worldToCameraMatrix() * Vec4{world.x, world.y, world.z, 1});
  if (clip.w <= 0) return {-1, -1};
  return {(clip.x / clip.w + 1) / 2 * static_cast<float>(width), (clip.y / clip.w + 1) / 2 * static_cast<float>(height)};
}

/// The mean of red, green and blue over a square of `half` pixels either side of `at`.
float brightness(const Shot& s, Vec2 at, int half = 6) {
  float sum = 0;
  int n = 0;
  for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y)
    for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
      if (x < 0 || y < 0 || x >= s.w || y >= s.h) continue;
      Pixel p = s.at(x, y);
      sum += static_cast<float>(p.r + p.g + p.b) / 3;
      ++n;
    }
  return n ? sum / static_cast<float>(n) : -1;
}

TEST(Window, EveryShippedSceneDrawsAPicture) {
  const std::filesystem::path folder = std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    engine::RuntimeOptions options;
    options.sceneFolder = folder;
    Windowed w(options);
    ASSERT_NE(w.window, nullptr);
    ASSERT_TRUE(w.scene->runtime().loadSceneNow(name));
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
        ++colours[(p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16)];
      }
    int most = 0;
    for (const auto& [c, n] : colours) most = std::max(most, n);
    EXPECT_GE(colours.size(), 5u);
    EXPECT_LT(most, samples * 8 / 10);
  }
}

TEST(Window, AFullScreenRequestNobodyGrantsLeavesTheWindowAsItIs) {
  Windowed w;  // 640 x 480 on a larger display
  ASSERT_NE(w.window, nullptr);
  if (engine::windowManagerRuns(SDL_GL_GetCurrentWindow())) GTEST_SKIP() << "a window manager runs";
  w.window->app().setResolution(1024, 576, true);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.window->frame());
  // SDL would otherwise take the window for the display's size, and every click would land where
  // the picture is not.
  EXPECT_EQ(w.window->app().screenWidth(), 640);
  EXPECT_EQ(w.window->app().screenHeight(), 480);
}

std::string pathOf(const GameObject& o) {
  std::string path = o.name();
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// About where a text's letters go: centred in its rectangle, wrapped at its width.
Rect inkOf(const Text& text, const RectTransform& rect) {
  Rect r = rect.screenRect();
  float size = static_cast<float>(text.fontSize) * rect.screenScale();
  float wide = 0.6f * size * static_cast<float>(text.text.size());
  float lines = std::ceil(wide / std::max(r.width, 1.0f));
  float w = std::min(wide, r.width), h = std::min(1.25f * size * lines, r.height);
  return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}

/// The controls and readouts that lie under `banner` in the scene as it stands.
std::set<std::string> underTheBanner(Scene& scene, const Rect& banner) {
  std::set<std::string> found;
  for (float y = banner.y + 1; y < banner.y + banner.height; y += 6)
    for (float x = banner.x + 1; x < banner.x + banner.width; x += 6)
      if (const GameObject* o = engine::WidgetPainter::receiverAt(scene, {x, y})) found.insert(pathOf(*o));
  for (GameObject* o : engine::WidgetPainter::drawingOrder(scene)) {
    const auto* text = o->getComponent<Text>();
    const auto* rect = o->getComponent<RectTransform>();
    if (text && rect && text->isActiveAndEnabled() && !text->text.empty() && overlaps(inkOf(*text, *rect), banner))
      found.insert(pathOf(*o) + " \"" + text->text + "\"");
  }
  return found;
}

bool isControl(const GameObject& o) {
  auto live = [](const SceneComponent* c) { return c && c->isActiveAndEnabled(); };
  return live(o.getComponent<Button>()) || live(o.getComponent<Toggle>()) || live(o.getComponent<EventTrigger>()) ||
         live(o.getComponent<Slider>()) || live(o.getComponent<Dropdown>()) || live(o.getComponent<InputField>());
}

/// What a screen shows of the layout: what lies under the banner, the widgets that reach past the
/// screen's edge and the pairs of controls that overlap, of those the player can reach (a panel
/// drawn over a control hides it).
struct Layout {
  std::set<std::string> underBanner, outside, overlapping;
};

Layout layoutOf(Scene& scene, const Rect& banner, float width, float height) {
  Layout l;
  l.underBanner = underTheBanner(scene, banner);
  std::vector<std::pair<std::string, Rect>> controls;
  for (GameObject* o : engine::WidgetPainter::drawingOrder(scene)) {
    const auto* rect = o->getComponent<RectTransform>();
    if (!rect || !rect->isActiveAndEnabled()) continue;
    const Rect r = rect->screenRect();
    if (r.width <= 0 || r.height <= 0) continue;
    if (r.x < -1 || r.y < -1 || r.x + r.width > width + 1 || r.y + r.height > height + 1) l.outside.insert(pathOf(*o));
    if (isControl(*o) && engine::WidgetPainter::receiverAt(scene, {r.x + r.width / 2, r.y + r.height / 2}) == o)
      controls.emplace_back(pathOf(*o), r);
  }
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const Rect &a = controls[i].second, &b = controls[j].second;
      const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
      const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
      if (w > 1 && h > 1) l.overlapping.insert(controls[i].first + " & " + controls[j].first);
    }
  return l;
}

std::string listOf(const std::set<std::string>& s) {
  std::string list;
  for (const std::string& f : s) list += "\n  " + f;
  return list;
}

// Every scene with the banner up, its panels shown in turn, on screens of 16:9, a phone's 19.5:9 and
// 4:3: no control or readout under the banner, and against the 1280 x 720 layout the game was drawn
// for, no widget pushed past the screen's edge and no two controls brought over each other.
TEST(Window, EveryScreenShapeKeepsTheBannerClearAndTheWidgetsOnScreenApart) {
  struct Screen {
    int width, height;
  };
  const Screen screens[] = {{1280, 720}, {1920, 1080}, {1560, 720}, {1024, 768}};
  std::map<std::string, Layout> drawnFor;  // at 1280 x 720, by scene and panel
  for (const Screen& screen : screens) {
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    SCOPED_TRACE(size);
    ShippedWindowed w(screen.width, screen.height);
    ASSERT_NE(w.window, nullptr);
    ASSERT_EQ(w.window->app().screenWidth(), screen.width);
    ASSERT_EQ(w.window->app().screenHeight(), screen.height);
    test::TestScene& t = *w.scene;
    t.runtime().ads().setSettings({"banner", "", "", "", ""});
    // The first scene's ad manager puts the banner up and keeps it through every later scene.
    ASSERT_TRUE(t.runtime().loadSceneNow("Profile"));
    auto banner = [&]() -> const engine::SimulatedAds::Banner* {
      for (const auto& b : t.runtime().ads().banners())
        if (b.visible()) return &b;
      return nullptr;
    };
    for (int i = 0; i < 300 && !banner(); ++i) ASSERT_TRUE(w.window->frame());
    ASSERT_TRUE(banner());
    const auto W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
    for (const char* name : {"Profile", "Start", "Garage", "Shop", "Day_Car", "Day_Scene"}) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(t.runtime().loadSceneNow(name));
      for (int i = 0; i < 150; ++i) ASSERT_TRUE(w.window->frame());
      ASSERT_TRUE(banner());
      const Rect where = engine::bannerRect(banner()->position, W, H);
      // The screen as it opens, then each of its panels in turn, as its button would open it.
      std::vector<GameObject*> panels{nullptr};
      for (GameObject* canvas : t.scene().roots())
        if (canvas->getComponent<Canvas>())
          for (Transform* c : canvas->transform().children())
            if (!c->gameObject().activeSelf()) panels.push_back(&c->gameObject());
      for (GameObject* panel : panels) {
        const std::string shown = std::string(name) + (panel ? "/" + panel->name() : "");
        SCOPED_TRACE(shown);
        if (panel) panel->setActive(true);
        ASSERT_TRUE(w.window->frame());
        const Layout l = layoutOf(t.scene(), where, W, H);
        if (panel) panel->setActive(false);
        EXPECT_TRUE(l.underBanner.empty()) << "under the banner:" << listOf(l.underBanner);
        auto [base, first] = drawnFor.try_emplace(shown, l);
        if (first) continue;
        std::set<std::string> pushedOut, broughtOver;
        std::ranges::set_difference(l.outside, base->second.outside, std::inserter(pushedOut, pushedOut.end()));
        std::ranges::set_difference(l.overlapping, base->second.overlapping,
                                    std::inserter(broughtOver, broughtOver.end()));
        EXPECT_TRUE(pushedOut.empty()) << "past the screen's edge:" << listOf(pushedOut);
        EXPECT_TRUE(broughtOver.empty()) << "controls brought over each other:" << listOf(broughtOver);
      }
    }
  }
}

// The driving scene by day and by night, the stored shadow choice on and off (applied as the scene
// loads), the headlights on and off. By day the bus's shadow lies on the road beside it only with
// shadows; at night the headlights light the road ahead of the bus and the street lamps the road
// where no headlight reaches. BUSGAME_SHOTS names a folder to keep the pictures in.
TEST(Window, TheTownByDayAndNightShowsTheBusShadowAndTheRoadLitByItsLamps) {
  const int width = ShippedWindowed::kWidth, height = ShippedWindowed::kHeight;
  ShippedWindowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
  const char* keep = std::getenv("BUSGAME_SHOTS");
  // Places on the road in the bus's own frame: beside it away from the sun (the darkest of a few,
  // as buses differ in size), ahead of it past its roof as the chase camera sees it, and beside it
  // further out where only the street lamps reach at night.
  const Vec3 ahead{0, 0, 35}, behind{-3.5f, 0, 0};
  struct Case {
    const char* name;
    bool night;
    float shadow;  // the stored choice: 1 none, 3 hard at medium resolution
    bool headlights;
    float besideAtMost, besideAtLeast, aheadAtLeast, behindAtLeast;  // mean brightness, 0 … 255
  };
  const Case cases[] = {
      {"day-shadows", false, 3, false, 25, 0, 30, 30},
      {"day-no-shadows", false, 1, false, 255, 30, 30, 30},
      {"night", true, 3, true, 255, 0, 45, 10},
      {"night-headlights-off", true, 3, false, 255, 0, 0, 10},
  };
  std::map<std::string, float> aheadAt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.store().setFloat("shadow", c.shadow);
    ASSERT_TRUE(t.runtime().loadSceneNow("Day_Scene"));
    for (int i = 0; i < 600 && (i < 3 || t.scene().find("Menu/StartFade")); ++i) ASSERT_TRUE(w.window->frame());
    auto* car = t.scene().findObjectOfType<VehicleController2017>();
    auto* clock = t.scene().findObjectOfType<DayNightCycle>();
    auto* lamps = t.scene().findObjectOfType<lightsystem>();
    ASSERT_TRUE(car && clock && lamps);
    if (c.night) {
      // As the clock leaves it once night has faded in.
      clock->_hours = 21;
      clock->_dayPhases = DayNightCycle::DayPhases::Night;
      clock->getComponent<Light>()->intensity = clock->_nightSunIntensity;
      t.runtime().rendering().ambientIntensity = clock->_nightAmbientIntensity;
      clock->_skyboxBlendFactor = clock->_nightSkyboxBlendFactor;
      if (auto& sky = t.runtime().rendering().skybox) sky->setFloat("_Blend", clock->_nightSkyboxBlendFactor);
      if (auto* a = clock->anim.get()) a->SetBool("on", true);
    }
    lamps->_headlight = c.headlights;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(w.window->frame());
    Shot s = shoot(w);
    ASSERT_FALSE(s.rgb.empty());
    const Camera* cam = findMainCamera(t.scene());
    ASSERT_TRUE(cam);
    const Transform& bus = car->transform();
    auto at = [&](Vec3 local) { return brightness(s, onScreen(*cam, bus.transformPoint(local), width, height), 3); };
    float beside = 255;
    for (float x : {-1.7f, -2.1f, -2.5f})
      for (float z : {-4.0f, -2.0f, 0.0f}) beside = std::min(beside, at({x, 0, z}));
    EXPECT_LE(beside, c.besideAtMost) << "the road beside the bus";
    EXPECT_GE(beside, c.besideAtLeast) << "the road beside the bus";
    EXPECT_GE(at(ahead), c.aheadAtLeast) << "the road ahead of the bus";
    EXPECT_GE(at(behind), c.behindAtLeast) << "the road behind the bus's front";
    aheadAt[c.name] = at(ahead);
    if (keep) {
      w.window->captureNextFrame(std::filesystem::path(keep) / (std::string(c.name) + ".png"));
      ASSERT_TRUE(w.window->frame());
    }
  }
  EXPECT_GT(aheadAt["night"], aheadAt["night-headlights-off"] + 15) << "the headlights light the road ahead";
}

// Strobe lamps fitted in the garage flash on the bus: each lamp in sight is lit in some frames and
// dark in others; without them fitted, none of those places ever shows a lamp's colour.
TEST(Window, FittedStrobeLampsFlashOnTheBusInTheGarage) {
  const int width = ShippedWindowed::kWidth, height = ShippedWindowed::kHeight;
  ShippedWindowed w;
  ASSERT_NE(w.window, nullptr);
  // The lamps blink on the game's clock: fixed frames sample the same phases however busy the machine.
  w.window->setRealTime(false);
  test::TestScene& t = *w.scene;
  t.store().setInt("FirstRun", 3);
  t.store().setInt("CarID", 0);
  for (int fitted : {1, 0}) {
    SCOPED_TRACE(fitted ? "fitted" : "not fitted");
    t.store().setInt("0strobo", fitted);
    ASSERT_TRUE(t.runtime().loadSceneNow("Garage"));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(w.window->frame());
    GameObject* bus = t.scene().findWithTag("Player");
    ASSERT_TRUE(bus);
    // The garage's camera draws last onto the screen.
    const Camera* cam = nullptr;
    for (const Camera* c : t.scene().findObjectsOfType<Camera>())
      if (!c->targetTexture && (!cam || c->depth >= cam->depth)) cam = c;
    ASSERT_TRUE(cam);
    struct Lamp {
      Vec2 at;
      bool red;
      int lit = 0, dark = 0;
    };
    std::vector<Lamp> lamps;
    const std::pair<const char*, bool> named[] = {
        {"StrobeFL", true}, {"StrobeFR", false}, {"StrobeRL", true}, {"StrobeRR", false}};  // red or blue
    for (const auto& [name, red] : named) {
      Transform* lamp = bus->transform().find(std::string("Coachwork/Strobes/") + name);
      ASSERT_TRUE(lamp) << name;
      Vec2 at = onScreen(*cam, lamp->position(), width, height);
      if (at.x >= 2 && at.y >= 2 && at.x < width - 2 && at.y < height - 2) lamps.push_back({at, red});
    }
    ASSERT_GE(lamps.size(), 2u);
    // Two whole flashes of the slower lamp, a frame in three.
    for (int f = 0; f < 20; ++f) {
      Shot s = shoot(w);
      ASSERT_FALSE(s.rgb.empty());
      for (Lamp& l : lamps) {
        Pixel p = s.at(static_cast<int>(l.at.x), static_cast<int>(l.at.y));
        bool shows = l.red ? p.r > 140 && p.g < 100 && p.b < 100 : p.b > 140 && p.r < 100;
        ++(shows ? l.lit : l.dark);
      }
      for (int i = 0; i < 2; ++i) ASSERT_TRUE(w.window->frame());
    }
    int flashing = 0;
    for (const Lamp& l : lamps) {
      if (!fitted) {
        EXPECT_EQ(l.lit, 0);
      }
      if (l.lit > 0 && l.dark > 0) ++flashing;
    }
    if (fitted) {
      EXPECT_GE(flashing, 2) << "of " << lamps.size() << " lamps in sight";
    }
  }
}

}  // namespace
}  // namespace bus
