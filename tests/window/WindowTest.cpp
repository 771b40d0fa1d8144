// The window backend under a virtual display: the scene and the widgets reach the screen.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/window/WidgetPainter.h"
#include "engine/window/Window.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RawImage.h"
#include "support/TestScene.h"

namespace bus {
namespace {

struct Pixel {
  int r, g, b;
};

TEST(Window, DrawsTheSceneThroughItsCameraAndTheWidgetsOverIt) {
  test::TestScene t;
  t.load(Json::parse(R"({
    "assets": {"materials": {"Red": {"colors": {"_Color": [1, 0, 0]}}}},
    "objects": [
      {"name": "Main Camera", "position": [0, 0, -5], "components": [{"Camera": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 1]}}]},
      {"name": "Box", "components": [{"MeshRenderer": {"mesh": "Cube", "materials": ["Red"]}}]},
      {"name": "Sun", "rotation": [0, 0, 0], "components": [{"Light": {"type": "Directional", "intensity": 1}}]},
      {"name": "Panel", "position": [100, 100, 0], "components": [{"RectTransform": {"sizeDelta": [100, 100]}}, {"Image": {"color": [0, 1, 0]}}]}
    ]})"));
  std::string error;
  auto window = engine::Window::open(t.runtime(), 640, 480, error);
  ASSERT_NE(window, nullptr) << error;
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

/// Runs two frames of `t` in a window and returns the second as pixels, rows from the top.
struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  Pixel at(int x, int yFromBottom) const {
    const unsigned char* p = rgb.data() + (static_cast<std::size_t>(h - 1 - yFromBottom) * w + x) * 3;
    return Pixel{p[0], p[1], p[2]};
  }
};

Shot shoot(test::TestScene& t) {
  Shot shot;
  std::string error;
  auto window = engine::Window::open(t.runtime(), 640, 480, error);
  EXPECT_NE(window, nullptr) << error;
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

TEST(Window, DrawsPicturesThatHavePixelsAndPlainColoursForThoseWithout) {
  test::TestScene t;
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

  Shot shot = shoot(t);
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

}  // namespace
}  // namespace bus
