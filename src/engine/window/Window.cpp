#include "engine/window/Window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/SdlAudio.h"
#include "engine/window/AdPlaceholders.h"
#include "engine/window/Controller.h"
#include "engine/window/Gl.h"
#include "engine/window/GlRenderer.h"
#include "engine/window/WidgetPainter.h"
#include "engine/window/WindowApp.h"
#include "engine/window/WindowRenderer.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/WidgetHits.h"

#ifdef __EMSCRIPTEN__
// The page's hands into the game: text from the phone's keyboard, its erase key (down, then up a
// frame or more later), and the tilt.
extern "C" {
EMSCRIPTEN_KEEPALIVE void busgameTypeText(const char* utf8);
EMSCRIPTEN_KEEPALIVE void busgameEraseKey(int down);
EMSCRIPTEN_KEEPALIVE void busgameTilt(float x);
EMSCRIPTEN_KEEPALIVE const char* busgameWidget(const char* path);
EMSCRIPTEN_KEEPALIVE const char* busgameFrameTimes();
}
// clang-format off
EM_JS(void, pageShowKeyboard, (int on), { if (Module.showKeyboard) Module.showKeyboard(on); });
// clang-format on
#endif

namespace bus::engine {

namespace {

bool keyFor(SDL_Scancode sc, Key& k) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    k = static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    return true;
  }
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
    k = static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    return true;
  }
  switch (sc) {
    case SDL_SCANCODE_0:
      k = Key::Alpha0;
      return true;
    case SDL_SCANCODE_ESCAPE:
      k = Key::Escape;
      return true;
    case SDL_SCANCODE_SPACE:
      k = Key::Space;
      return true;
    case SDL_SCANCODE_RETURN:
      k = Key::Return;
      return true;
    case SDL_SCANCODE_BACKSPACE:
      k = Key::Backspace;
      return true;
    case SDL_SCANCODE_TAB:
      k = Key::Tab;
      return true;
    case SDL_SCANCODE_LSHIFT:
      k = Key::LeftShift;
      return true;
    case SDL_SCANCODE_RSHIFT:
      k = Key::RightShift;
      return true;
    case SDL_SCANCODE_LCTRL:
      k = Key::LeftControl;
      return true;
    case SDL_SCANCODE_RCTRL:
      k = Key::RightControl;
      return true;
    case SDL_SCANCODE_UP:
      k = Key::UpArrow;
      return true;
    case SDL_SCANCODE_DOWN:
      k = Key::DownArrow;
      return true;
    case SDL_SCANCODE_LEFT:
      k = Key::LeftArrow;
      return true;
    case SDL_SCANCODE_RIGHT:
      k = Key::RightArrow;
      return true;
    default:
      return false;
  }
}

/// Whether SDL found a screen to show a window on, rather than a stand-in that shows nothing.
bool realVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  return !name.empty() && name != "dummy" && name != "offscreen" && name != "evdev";
}

/// While the store cannot save, a strip along the top says so; play goes on underneath it.
void drawSaveProblem(const std::string& problem, float width) {
  if (problem.empty()) return;
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  std::string text = problem + "  The game keeps your progress and tries again.";
  const float pad = 8;
  ImVec2 size = ImGui::CalcTextSize(text.c_str(), nullptr, false, width - 2 * pad);
  dl->AddRectFilled(ImVec2(0, 0), ImVec2(width, size.y + 2 * pad), IM_COL32(200, 120, 0, 230));
  dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(pad, pad), IM_COL32(255, 255, 255, 255),
              text.c_str(), nullptr, width - 2 * pad);
}

#ifdef __EMSCRIPTEN__
/// The page sizes the canvas to the screen; the game draws it at 720 rows (at least 1280 columns),
/// scaled to fill it, so that the UI keeps its size in the screen's height on any phone.
void fitCanvas(SDL_Window* window) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  if (cssWidth < 1 || cssHeight < 1) return;
  const double aspect = cssWidth / cssHeight;
  const bool wide = aspect >= 16.0 / 9.0;
  const int w = wide ? static_cast<int>(std::lround(720 * aspect)) : 1280;
  const int h = wide ? 720 : static_cast<int>(std::lround(1280 / aspect));
  int shownWidth = 0, shownHeight = 0;
  SDL_GetWindowSize(window, &shownWidth, &shownHeight);
  if (shownWidth != w || shownHeight != h) SDL_SetWindowSize(window, w, h);
}

/// The runtime the page shows and its window, for the page's questions.
Runtime* pageRuntime = nullptr;
const FrameTimes* pageTimes = nullptr;

/// The phone's tilt from the page's motion sensor, -1 … 1 to the right; 0 without one.
float pageTilt = 0;

/// While a text field takes typing, the page focuses a field of its own so that a phone shows its
/// keyboard; what is typed there comes back as SDL's text and key events.
void showSoftKeyboard(bool on) { pageShowKeyboard(on ? 1 : 0); }
#endif

}  // namespace

std::unique_ptr<Window> Window::open(int width, int height, std::string& error) {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (!(x && *x) && !(wayland && *wayland) && !(chosen && *chosen)) {
    error = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  // Fingers reach the widgets each as its own pointer (the input stream routes them): a mouse made
  // from the first one would press the same button twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display found: ") + SDL_GetError();
    return nullptr;
  }
  if (!realVideoDriver() && !(chosen && *chosen)) {
    SDL_Quit();
    error = "no display found";
    return nullptr;
  }
  // A controller is welcome but not needed: without the subsystem there is simply none.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow("busgame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
#ifdef __EMSCRIPTEN__
                                SDL_WINDOW_OPENGL);
#else
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
#endif
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  SDL_GL_SetSwapInterval(1);
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing of the window layout is saved
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(w->window_, w->context_);
  ImGui_ImplOpenGL3_Init(kImGuiShaderVersion);
  w->scene_ = std::make_unique<GlRenderer>();
  w->widgets_ = std::make_unique<WidgetPainter>();
  return w;
}

Backends Window::backends() {
  Backends b;
  auto app = std::make_unique<WindowApp>(window_);
  app_ = app.get();
  b.app = std::move(app);
  b.renderer = [this](Scene& scene, RenderSettings& settings) {
    auto r = std::make_unique<WindowRenderer>(scene, settings);
    renderer_ = r.get();
    return r;
  };
  auto audio = std::make_unique<SdlAudio>();
  audio_ = audio.get();
  b.audio = std::move(audio);
  return b;
}

HeadlessApp& Window::app() { return *app_; }

void Window::attach(Runtime& runtime) {
  runtime_ = &runtime;
#ifdef __EMSCRIPTEN__
  pageRuntime = &runtime;
  pageTimes = &times_;
#endif
  runtime.setOverlay(widgets_.get());
}

Window::~Window() {
  if (runtime_) runtime_->setOverlay(nullptr);
  if (app_) app_->detach();
  if (widgets_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  // Both hold GL objects, so they go while the context is still there.
  widgets_.reset();
  scene_.reset();
  // The runtime keeps the sound service, but its device goes with SDL.
  if (audio_) audio_->close();
  if (controller_) SDL_GameControllerClose(controller_);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void Window::pollEvents() {
  InputStream* stream = runtime_ && playerInput_ ? &runtime_->inputStream() : nullptr;
  if (mouseFingerLifts_) {
    mouseFinger_.reset();
    mouseFingerDown_ = mouseFingerLifts_ = false;
  }
  // Typing into a field is not driving: while Dear ImGui takes text, keys go down only there.
  bool typing = ImGui::GetIO().WantTextInput;
  PolledMotion polled;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    takeEvent(&e, typing, polled, stream);
  }
  sendPointer(stream);
  for (auto& [number, touch] : polled.touches) sendTo(stream, std::move(touch));
  sendAxes(polled, stream);
  timeFrame(stream);
}

void Window::sendTo(InputStream* stream, InputEvent e) {
  if (stream) stream->push(std::move(e));
}

void Window::takeEvent(const void* event, bool typing, PolledMotion& polled, InputStream* stream) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(event);
  Key k;
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F3)
        showTimes_ = !showTimes_;
      if (e.key.repeat || !keyFor(e.key.keysym.scancode, k)) break;
      if (e.type == SDL_KEYDOWN && typing) break;
      sendTo(stream, InputEvent::keyEvent(k, e.type == SDL_KEYDOWN));
      break;
    case SDL_MOUSEWHEEL:
      polled.wheel += static_cast<float>(e.wheel.y) * 0.1f;
      break;
    case SDL_MOUSEMOTION:
      polled.dx += static_cast<float>(e.motion.xrel) * 0.1f;
      polled.dy -= static_cast<float>(e.motion.yrel) * 0.1f;
      pointerKnown_ = true;
      pointerX_ = e.motion.x;
      pointerY_ = e.motion.y;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      pollFinger(&e, polled.touches);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Fingers come as touches of their own; SDL's mouse made from them would be a second one.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      pointerKnown_ = true;
      pointerX_ = e.button.x;
      pointerY_ = e.button.y;
      if (button == 0) leftDown_ = down;
      sendTo(stream, InputEvent::mouseEvent(button, down));
      break;
    }
    default:
      break;
  }
}

void Window::sendPointer(InputStream* stream) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  Vec2 mouse{static_cast<float>(pointerX_), static_cast<float>(h - pointerY_)};  // rows from the bottom
  if (pointerKnown_ && mouse != sentPointer_) sendTo(stream, InputEvent::pointerEvent(mouse));
  // The left button stands in for a finger, so that touch controls work with a mouse.
  if (leftDown_ || touching_) {
    TouchPhase phase = !touching_ ? TouchPhase::Began : !leftDown_ ? TouchPhase::Ended : TouchPhase::Moved;
    if (phase != TouchPhase::Moved || mouse != sentPointer_)
      sendTo(stream, InputEvent::touchEvent(0, phase, mouse));
  }
  touching_ = leftDown_;
  if (pointerKnown_) sentPointer_ = mouse;
}

void Window::sendAxes(const PolledMotion& polled, InputStream* stream) {
  auto axis = [&](const char* name, float value, float& sent) {
    if (value == sent) return;
    sent = value;
    sendTo(stream, InputEvent::axisEvent(name, value));
  };
  axis("Mouse ScrollWheel", polled.wheel, sentWheel_);
  axis("Mouse X", polled.dx, sentDx_);
  axis("Mouse Y", polled.dy, sentDy_);
  // Z and X tilt the "phone" for the tilt controls.
  const Uint8* held = SDL_GetKeyboardState(nullptr);
  float tilt = held[SDL_SCANCODE_Z] ? -0.5f : held[SDL_SCANCODE_X] ? 0.5f : 0.0f;
#ifdef __EMSCRIPTEN__
  if (tilt == 0) tilt = pageTilt;
#endif
  if (controller_) {
    ControllerAxes raw;
    raw.leftX = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX);
    raw.leftY = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY);
    raw.leftTrigger = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    raw.rightTrigger = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    ControllerInput pad = mapController(raw);
    axis("Vertical", pad.vertical, sentVertical_);
    axis("Horizontal", pad.horizontal, sentHorizontal_);
    if (tilt == 0) tilt = pad.acceleration.x;
  }
  if (tilt != sentTilt_) {
    sentTilt_ = tilt;
    sendTo(stream, InputEvent::accelEvent({tilt, 0, -1}));
  }
}

void Window::timeFrame(InputStream* stream) {
  // The real time since the last frame, bounded so that a stall does not launch the bus.
  Uint64 now = SDL_GetPerformanceCounter();
  if (stream && realTime_ && lastCounter_ != 0)
    stream->setFrameSeconds(std::min(static_cast<float>(static_cast<double>(now - lastCounter_) /
                                                        static_cast<double>(SDL_GetPerformanceFrequency())),
                                     runtime_ ? runtime_->options().maxFrameSeconds : 0.1f));
  lastCounter_ = now;
}

bool Window::frame() {
  if (!runtime_) return false;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
#ifdef __EMSCRIPTEN__
  fitCanvas(window_);
  const bool typing = ImGui::GetIO().WantTextInput;
  if (typing != softKeyboard_) showSoftKeyboard(softKeyboard_ = typing);
#endif
  // Events reach Dear ImGui before its frame begins: its key modifiers must not change mid-frame.
  pollEvents();
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // The widgets' pointer is the game's: where the window's events last put it, held down while they
  // say so. The backend would read the system's pointer and buttons instead, and only while the
  // window has focus, so which one held would depend on when focus came.
  if (pointerKnown_) io.MousePos = ImVec2(static_cast<float>(pointerX_), static_cast<float>(pointerY_));
  if (leftDown_ || mouseFingerDown_) io.MouseDown[0] = true;
  ImGui::NewFrame();
  runtime_->step();
  const Clock::time_point stepped = Clock::now();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  std::vector<CameraView> requested;
  if (renderer_) requested = renderer_->takeRequests();
  scene_->draw(*runtime_, w, h, requested);
  widgets_->draw(runtime_->scene(), static_cast<float>(h), playerInput_ ? &runtime_->inputStream() : nullptr);
  drawSaveProblem(runtime_->store().saveProblem(), static_cast<float>(w));
  drawAdPlaceholders(runtime_->ads(), static_cast<float>(w), static_cast<float>(h),
                     [this](float size) { return widgets_->fontFor(size); });
  if (showTimes_) drawFrameTimes(static_cast<float>(h));
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  bool captured = capture_.empty() || writeCapture(w, h);
  SDL_GL_SwapWindow(window_);
  // The software renderer draws at the swap: drawing runs until it returns.
  const double physics = runtime_->physicsSecondsLastFrame();
  last_.physics = physics;
  last_.logic = std::max(0.0, std::chrono::duration<double>(stepped - start).count() - physics);
  last_.drawing = std::chrono::duration<double>(Clock::now() - stepped).count();
  times_.logic += last_.logic;
  times_.physics += last_.physics;
  times_.drawing += last_.drawing;
  ++times_.frames;
  const double k = smooth_.frames == 0 ? 1.0 : 0.1;
  smooth_.logic += (last_.logic - smooth_.logic) * k;
  smooth_.physics += (last_.physics - smooth_.physics) * k;
  smooth_.drawing += (last_.drawing - smooth_.drawing) * k;
  smooth_.frames = 1;
  return captured && !closed_ && !(app_ && app_->quitRequested());
}
void Window::pollFinger(const void* event, std::map<int, InputEvent>& touches) {
  const SDL_TouchFingerEvent& f = static_cast<const SDL_Event*>(event)->tfinger;
  if (f.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse, which comes as itself
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // SDL gives the finger in fractions of the window from its top-left; touches count pixels from
  // the bottom-left.
  Vec2 at{f.x * static_cast<float>(w), (1 - f.y) * static_cast<float>(h)};
  auto known = fingers_.find(f.fingerId);
  int number = 0;
  if (known != fingers_.end()) {
    number = known->second;
  } else {
    if (f.type != SDL_FINGERDOWN) return;  // a finger that went down before the window saw it
    number = 1;
    for (const auto& [id, n] : fingers_) number = std::max(number, n + 1);
    fingers_[f.fingerId] = number;
  }
  TouchPhase phase = f.type == SDL_FINGERDOWN ? TouchPhase::Began
                     : f.type == SDL_FINGERUP ? TouchPhase::Ended
                                              : TouchPhase::Moved;
  if (phase == TouchPhase::Ended) fingers_.erase(f.fingerId);
  // A finger where no button, toggle or pedal is works Dear ImGui's controls as its mouse (a field,
  // a list, an ad's close button), and so does any finger while a field takes typing, a list is
  // open or an interstitial covers the screen: its tap ends the typing, picks the option, closes
  // the ad. As the mouse, it comes to the game as touch 0, which no widget takes from the stream.
  if (phase == TouchPhase::Began && !mouseFinger_ && runtime_) {
    const float reach = fingerReach(app_ ? app_->pixelsPerMillimetre() : 0, static_cast<float>(h));
    const GameObject* o = widgetForFinger(widgetDrawingOrder(runtime_->scene()), at, reach);
    const bool pointerControl =
        o && (o->getComponent<Button>() || o->getComponent<Toggle>() || o->getComponent<EventTrigger>());
    const bool imguiHolds = ImGui::GetIO().WantTextInput || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) ||
                            runtime_->ads().openInterstitial();
    if (!pointerControl || imguiHolds) {
      mouseFinger_ = f.fingerId;
      mouseFingerDown_ = true;
    }
  }
  if (mouseFinger_ == f.fingerId) {
    pointerKnown_ = true;
    pointerX_ = static_cast<int>(f.x * static_cast<float>(w));
    pointerY_ = static_cast<int>(f.y * static_cast<float>(h));
    // Dear ImGui sees it down for a frame at least, so that a quick tap still clicks.
    if (phase == TouchPhase::Ended) mouseFingerLifts_ = true;
    number = 0;
  }
  // One event per finger and frame: a finger that went down and moved in the same frame began. One
  // that went down and up again (a quick tap) keeps both, so that the control under it sees the tap.
  auto pending = touches.find(number);
  if (pending != touches.end() && pending->second.phase == TouchPhase::Began && phase == TouchPhase::Moved)
    phase = TouchPhase::Began;
  if (pending != touches.end() && pending->second.phase == TouchPhase::Began && phase == TouchPhase::Ended &&
      runtime_ && playerInput_)
    runtime_->inputStream().push(std::move(pending->second));
  touches[number] = InputEvent::touchEvent(number, phase, at);
}

void Window::drawFrameTimes(float height) {
  const double total = smooth_.logic + smooth_.physics + smooth_.drawing;
  char text[160];
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)\ngame %.1f  phys %.1f  draw %.1f",
                total * 1000, total > 0 ? 1 / total : 0.0, smooth_.logic * 1000, smooth_.physics * 1000,
                smooth_.drawing * 1000);
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const ImVec2 size = ImGui::CalcTextSize(text);
  const float pad = 3;
  // Two short lines in the bottom-left corner, under the steering buttons and left of the
  // dashboard, where no scene puts a control.
  const ImVec2 at(pad, height - size.y - pad);
  dl->AddRectFilled(ImVec2(at.x - pad, at.y - pad), ImVec2(at.x + size.x + pad, at.y + size.y + pad),
                    IM_COL32(0, 0, 0, 170));
  dl->AddText(at, IM_COL32(255, 255, 255, 255), text);
}

bool Window::writeCapture(int w, int h) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  stbi_flip_vertically_on_write(1);
  bool ok = stbi_write_png(capture_.string().c_str(), w, h, 4, pixels.data(), w * 4) != 0;
  if (!ok) captureError_ = "cannot write " + capture_.string();
  capture_.clear();
  return ok;
}

}  // namespace bus::engine

#ifdef __EMSCRIPTEN__
void busgameTypeText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  SDL_PushEvent(&e);
}

void busgameEraseKey(int down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
  e.key.keysym.sym = SDLK_BACKSPACE;
  SDL_PushEvent(&e);
}

void busgameTilt(float x) { bus::engine::pageTilt = std::clamp(x, -1.0f, 1.0f); }

// Where a widget is, in the game's pixels from the bottom-left, whether it shows and its text, as
// JSON; "null" when there is no such object. Scripts that play the page find their buttons by it.
const char* busgameWidget(const char* path) {
  static std::string answer;
  answer = "null";
  bus::GameObject* o = bus::engine::pageRuntime ? bus::engine::pageRuntime->scene().find(path) : nullptr;
  if (!o) return answer.c_str();
  bus::Rect r;
  if (const auto* rt = o->getComponent<bus::RectTransform>()) r = rt->screenRect();
  std::string text;
  if (const auto* t = o->getComponent<bus::Text>()) {
    for (char c : t->text) {
      if (c == '"' || c == '\\') text += '\\';
      if (static_cast<unsigned char>(c) >= 0x20) text += c;
    }
  }
  char place[160];
  std::snprintf(place, sizeof place, "{\"x\": %g, \"y\": %g, \"width\": %g, \"height\": %g, \"shown\": %s, ",
                r.x, r.y, r.width, r.height, o->activeInHierarchy() ? "true" : "false");
  answer = std::string(place) + "\"text\": \"" + text + "\"}";
  return answer.c_str();
}

// Every frame's time so far, summed, in seconds, as JSON.
const char* busgameFrameTimes() {
  static char answer[160];
  const bus::engine::FrameTimes t =
      bus::engine::pageTimes ? *bus::engine::pageTimes : bus::engine::FrameTimes{};
  std::snprintf(answer, sizeof answer,
                "{\"frames\": %d, \"game\": %.6f, \"physics\": %.6f, \"drawing\": %.6f}", t.frames, t.logic,
                t.physics, t.drawing);
  return answer;
}
#endif
