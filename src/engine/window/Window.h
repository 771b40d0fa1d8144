#pragma once
// The game in a window: SDL2 for the window and input, OpenGL 3.3 for the scene, Dear ImGui for the
// widgets and the overlay. One Window drives one Runtime, a frame at a time.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "engine/headless/HeadlessApp.h"

struct SDL_Window;
struct _SDL_GameController;

namespace bus::engine {

class GlRenderer;
class SdlAudio;
class WidgetPainter;
class WindowApp;
class WindowRenderer;

/// Where frames' wall-clock time went, in seconds: the game's own work (events, components,
/// routines), physics steps, and drawing (the scene, the widgets, the swap).
struct FrameTimes {
  double logic = 0, physics = 0, drawing = 0;
  int frames = 0;
};

class Window {
 public:
  /// Opens a window of `width` × `height` pixels; null with `error` set when there is no display.
  static std::unique_ptr<Window> open(int width, int height, std::string& error);
  /// The window's services for the runtime it shows (sound through SDL's audio device): hand them
  /// to the Runtime's constructor, once.
  Backends backends();
  /// Shows `runtime`, built with this window's backends; the window must go before the runtime.
  void attach(Runtime& runtime);
  /// The window's App service (the device's files are set on it); after backends().
  HeadlessApp& app();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// One frame: the window's events into Dear ImGui and the input stream (before ImGui's frame
  /// begins), the runtime's step, then the scene and the widgets on screen. False once the player
  /// closed the window or the game quit.
  bool frame();
  /// Off, the player's keys, pointer and widgets write nothing to the stream and frames keep the
  /// runtime's fixed time: a replay drives the game instead. On by default.
  void setPlayerInput(bool on) { playerInput_ = on; }
  /// Off, frames keep the runtime's fixed time instead of the real elapsed time.
  void setRealTime(bool on) { realTime_ = on; }
  /// The next frame is also written to this PNG file; frame() then returns false if that fails.
  void captureNextFrame(std::filesystem::path file) { capture_ = std::move(file); }
  const std::string& captureError() const { return captureError_; }
  /// Every frame's time so far, summed.
  const FrameTimes& frameTimes() const { return times_; }
  /// F3 shows or hides the frame-time split in a corner.
  void showFrameTimes(bool on) { showTimes_ = on; }

 private:
  Window() = default;
  /// Hands the waiting events to Dear ImGui and writes the player's input to the stream.
  void pollEvents();
  bool writeCapture(int width, int height);
  void drawFrameTimes(float height);
  /// Fingers on the screen as touches 1, 2, … (0 is the mouse's stand-in finger).
  void pollFinger(const void* event, std::map<int, InputEvent>& touches);
  /// What a frame's events add up to before it is sent: the wheel's and the mouse's travel, and the
  /// fingers' touches by number.
  struct PolledMotion {
    float wheel = 0, dx = 0, dy = 0;
    std::map<int, InputEvent> touches;
  };
  /// One waiting SDL event (`event`): keys, buttons and the window's own go out at once, motion adds up.
  void takeEvent(const void* event, bool typing, PolledMotion& polled, InputStream* stream);
  /// The pointer where it moved to, and the left button as the mouse's stand-in finger.
  void sendPointer(InputStream* stream);
  /// The axes that changed: the mouse's, the controller's and the tilt.
  void sendAxes(const PolledMotion& polled, InputStream* stream);
  /// The real frame time for the stream, unless the window runs on fixed frames.
  void timeFrame(InputStream* stream);
  /// Nothing goes out while the player's input is off (a replay writes the stream).
  static void sendTo(InputStream* stream, InputEvent e);

  Runtime* runtime_ = nullptr;
  WindowApp* app_ = nullptr;
  WindowRenderer* renderer_ = nullptr;
  SdlAudio* audio_ = nullptr;
  _SDL_GameController* controller_ = nullptr;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GlRenderer> scene_;
  std::unique_ptr<WidgetPainter> widgets_;
  bool closed_ = false;
  std::filesystem::path capture_;
  std::string captureError_;
  bool playerInput_ = true;
  bool realTime_ = true;
  FrameTimes times_;
  /// The last frame's split and a smoothed one for the corner, which would flicker otherwise.
  FrameTimes last_, smooth_;
  bool showTimes_ = false;
  /// Whether the page was last asked to show the phone's keyboard.
  bool softKeyboard_ = false;
  unsigned long long lastCounter_ = 0;
  /// The pointer as the events placed it, pixels from the top-left; valid once it moved.
  bool pointerKnown_ = false;
  int pointerX_ = 0, pointerY_ = 0;
  bool leftDown_ = false;
  /// What was last written to the stream, so that only changes are.
  Vec2 sentPointer_{-1, -1};
  bool touching_ = false;
  float sentWheel_ = 0, sentDx_ = 0, sentDy_ = 0, sentTilt_ = 0;
  float sentVertical_ = 0, sentHorizontal_ = 0;
  /// SDL's finger ids to the touches' numbers, while the finger is down.
  std::map<std::int64_t, int> fingers_;
  /// The finger that stands in for Dear ImGui's mouse, having gone down where no button, toggle or
  /// pedal takes it (a slider, a list, a text field, an ad); those take each finger themselves.
  std::optional<std::int64_t> mouseFinger_;
  bool mouseFingerDown_ = false, mouseFingerLifts_ = false;
};

}  // namespace bus::engine
