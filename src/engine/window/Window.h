#pragma once
// The game in a window: SDL2 for the window and input, OpenGL 3.3 for the scene, Dear ImGui for the
// widgets and the overlay. One Window drives one Runtime, a frame at a time.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Runtime.h"

struct SDL_Window;

namespace bus::engine {

class GlRenderer;
class WidgetPainter;

class Window {
 public:
  /// Opens a window of `width` × `height` pixels; null with `error` set when there is no display.
  static std::unique_ptr<Window> open(Runtime& runtime, int width, int height, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// One frame: input, the runtime's step, then the scene and the widgets on screen. False once the
  /// player closed the window or the game quit.
  bool frame();
  /// The next frame is also written to this PNG file; frame() then returns false if that fails.
  void captureNextFrame(std::filesystem::path file) { capture_ = std::move(file); }
  const std::string& captureError() const { return captureError_; }
  /// Runs after the player's input each frame, such as a script's presses on widgets.
  void setScriptFeed(std::function<void(Runtime&)> feed) { scriptFeed_ = std::move(feed); }

 private:
  explicit Window(Runtime& runtime);
  void feedInput(Runtime& runtime);
  bool writeCapture(int width, int height);

  Runtime& runtime_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GlRenderer> scene_;
  std::unique_ptr<WidgetPainter> widgets_;
  bool closed_ = false;
  std::filesystem::path capture_;
  std::string captureError_;
  std::function<void(Runtime&)> scriptFeed_;
  bool mouseTouch_ = false;
  float wheel_ = 0, mouseDx_ = 0, mouseDy_ = 0;
  float vertical_ = 0, horizontal_ = 0;
};

}  // namespace bus::engine
