// What the window tests share: a test scene shown in a window, and its frames taken as pixels.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/window/Window.h"
#include "platform/render/Camera.h"
#include "support/TestScene.h"

namespace bus {

struct Pixel {
  int r, g, b;
};

/// A test scene shown in a window (640 × 480 unless told), on the window's own services, with frames
/// of a fixed 1/60 s so that what each frame shows is known.
struct Windowed {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<test::TestScene> scene;
  explicit Windowed(engine::RuntimeOptions options = {}, int width = 640, int height = 480);
  ~Windowed() { window.reset(); }  // the window goes before the runtime it shows
  Windowed(const Windowed&) = delete;
  Windowed& operator=(const Windowed&) = delete;
};

/// A 1280x720 window on the shipped scenes, with Bullet and a log kept off the test's output.
struct ShippedWindowed : Windowed {
  static constexpr int kWidth = 1280, kHeight = 720;
  explicit ShippedWindowed(int width = kWidth, int height = kHeight);
  static engine::RuntimeOptions shippedScenes();
};

/// A frame of the window as pixels, rows from the top.
struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  Pixel at(int x, int yFromBottom) const {
    const unsigned char* p = rgb.data() + (static_cast<std::size_t>(h - 1 - yFromBottom) * w + x) * 3;
    return Pixel{p[0], p[1], p[2]};
  }
};

/// Runs two frames of `w` in its window and returns the second as pixels, rows from the top.
Shot shoot(Windowed& w);

/// Runs frames 1 to `frames` of `w` in its window, calling `before` ahead of each, and returns the
/// frames numbered in `kept`.
std::vector<Shot> film(Windowed& w, int frames, std::set<int> kept,
                       const std::function<void(int)>& before = {});

/// Puts a left-button press, release or pointer move at (`x`, `y`) on the window's event queue.
void pushMouse(SDL_EventType type, int x, int y);

/// Where `world` lands on a `width` × `height` screen through `cam`, in pixels from the bottom-left.
Vec2 onScreen(const Camera& cam, Vec3 world, int width, int height);

/// The mean of red, green and blue over a square of `half` pixels either side of `at`.
float brightness(const Shot& s, Vec2 at, int half = 6);

}  // namespace bus
