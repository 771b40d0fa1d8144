// The window backend under a virtual display: the scene and the widgets reach the screen.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/window/Window.h"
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

}  // namespace
}  // namespace bus
