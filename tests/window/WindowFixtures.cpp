/*
 * Puts a test scene into a window, feeds it synthetic mouse events and turns its frames into
 * pixels that tests can measure. The window opens first, because the scene is built on its
 * backends and its runtime is then attached to it. Captured frames travel through a temporary
 * picture file, which stb_image decodes and which is then deleted. Projected points and brightness
 * samples count rows from the bottom, while mouse events count them from the top, as SDL does.
 */
#include "window/WindowFixtures.h"

#include <SDL.h>
#include <stb_image.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BulletPhysics.h"
#include "platform/render/Camera.h"
#include "support/TestScene.h"

namespace bus {

Windowed::Windowed(engine::RuntimeOptions options, int width, int height) {
  std::string error;
  window = engine::Window::open(width, height, error);
  EXPECT_NE(window, nullptr) << error;
  // A failed open still leaves a usable scene, without the window's backends, so `scene` is never
  // null; tests check `window` instead.
  if (!window) {
    scene = std::make_unique<test::TestScene>();
    return;
  }
  scene = std::make_unique<test::TestScene>(nullptr, std::move(options), window->backends());
  window->attach(scene->runtime());
  window->setRealTime(false);
}

ShippedWindowed::ShippedWindowed(int width, int height) : Windowed(shippedScenes(), width, height) {
  if (!window) return;
  scene->runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
  scene->runtime().log().setSink([](const LogEntry&) {});
}

// Runs while the base class is still being constructed, so it must stay static and touch no
// members.
engine::RuntimeOptions ShippedWindowed::shippedScenes() {
  engine::RuntimeOptions options;
  options.sceneFolder = std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
  return options;
}

Shot shoot(Windowed& w) {
  Shot shot;
  engine::Window* window = w.window.get();
  if (!window) return shot;
  std::filesystem::path file = std::filesystem::temp_directory_path() / "busgame-window-pictures.png";
  window->frame();
  window->captureNextFrame(file);
  EXPECT_TRUE(window->frame()) << window->captureError();
  int n = 0;
  // The final 3 forces RGB whatever the file holds; a failed load returns null and leaves `rgb`
  // empty, which callers can check.
  unsigned char* data = stbi_load(file.string().c_str(), &shot.w, &shot.h, &n, 3);
  if (data) shot.rgb.assign(data, data + static_cast<std::size_t>(shot.w) * shot.h * 3);
  stbi_image_free(data);
  std::filesystem::remove(file);
  return shot;
}

std::vector<Shot> film(Windowed& w, int frames, std::set<int> kept,
                       const std::function<void(int)>& before) {
  std::vector<Shot> shots;
  engine::Window* window = w.window.get();
  if (!window) return shots;
  // Named after the test, as the tests run side by side.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::path file = std::filesystem::temp_directory_path() / ("busgame-" + name + ".png");
  for (int f = 1; f <= frames; ++f) {
    if (before) before(f);
    // The capture has to be requested before the frame that it records.
    if (kept.contains(f)) window->captureNextFrame(file);
    EXPECT_TRUE(window->frame()) << window->captureError();
    if (!kept.contains(f)) continue;
    Shot shot;
    int n = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &shot.w, &shot.h, &n, 3);
    if (data) shot.rgb.assign(data, data + static_cast<std::size_t>(shot.w) * shot.h * 3);
    stbi_image_free(data);
    // Added even when decoding failed, so later shots keep their place in the result.
    shots.push_back(std::move(shot));
  }
  std::filesystem::remove(file);
  return shots;
}

void pushMouse(SDL_EventType type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, so only the member matching the type may be filled.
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

Vec2 onScreen(const Camera& cam, Vec3 world, int width, int height) {
  Vec4 clip = cam.projectionMatrix(static_cast<float>(width) / static_cast<float>(height)) *
              (cam.worldToCameraMatrix() * Vec4{world.x, world.y, world.z, 1});
  // A point level with or behind the camera has no place on screen.
  if (clip.w <= 0) return {-1, -1};
  // Maps -1..1 to pixels: 0.5 across a width of 1280 gives 1.5 / 2 * 1280 = 960.
  return {(clip.x / clip.w + 1) / 2 * static_cast<float>(width), (clip.y / clip.w + 1) / 2 * static_cast<float>(height)};
}

float brightness(const Shot& s, Vec2 at, int half) {
  float sum = 0;
  int n = 0;
  for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y)
    for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
      // Pixels off the picture are left out of the mean; with none left the result is -1.
      if (x < 0 || y < 0 || x >= s.w || y >= s.h) continue;
      Pixel p = s.at(x, y);
      sum += static_cast<float>(p.r + p.g + p.b) / 3;
      ++n;
    }
  return n ? sum / static_cast<float>(n) : -1;
}

}  // namespace bus
