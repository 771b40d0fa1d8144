#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <vector>

#include "engine/window/GlRenderer.h"
#include "engine/window/WidgetPainter.h"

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
    case SDL_SCANCODE_0: k = Key::Alpha0; return true;
    case SDL_SCANCODE_ESCAPE: k = Key::Escape; return true;
    case SDL_SCANCODE_SPACE: k = Key::Space; return true;
    case SDL_SCANCODE_RETURN: k = Key::Return; return true;
    case SDL_SCANCODE_BACKSPACE: k = Key::Backspace; return true;
    case SDL_SCANCODE_TAB: k = Key::Tab; return true;
    case SDL_SCANCODE_LSHIFT: k = Key::LeftShift; return true;
    case SDL_SCANCODE_RSHIFT: k = Key::RightShift; return true;
    case SDL_SCANCODE_LCTRL: k = Key::LeftControl; return true;
    case SDL_SCANCODE_RCTRL: k = Key::RightControl; return true;
    case SDL_SCANCODE_UP: k = Key::UpArrow; return true;
    case SDL_SCANCODE_DOWN: k = Key::DownArrow; return true;
    case SDL_SCANCODE_LEFT: k = Key::LeftArrow; return true;
    case SDL_SCANCODE_RIGHT: k = Key::RightArrow; return true;
    default: return false;
  }
}

/// Moves an axis towards its target as a keyboard axis does: 3 units a second, snapping through 0.
float towards(float value, float target, float dt) {
  if (target != 0 && value * target < 0) value = 0;
  return MoveTowards(value, target, 3.0f * dt);
}

}  // namespace

Window::Window(Runtime& runtime) : runtime_(runtime) {}

std::unique_ptr<Window> Window::open(Runtime& runtime, int width, int height, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  std::unique_ptr<Window> w(new Window(runtime));
  w->window_ = SDL_CreateWindow("busgame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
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
  ImGui_ImplOpenGL3_Init("#version 330");
  w->scene_ = std::make_unique<GlRenderer>();
  w->widgets_ = std::make_unique<WidgetPainter>();
  runtime.setOverlay(w->widgets_.get());
  runtime.setInputFeed([raw = w.get()](Runtime& rt) {
    raw->feedInput(rt);
    if (raw->scriptFeed_) raw->scriptFeed_(rt);
  });
  runtime.headlessApp().setResolution(width, height, false);
  return w;
}

Window::~Window() {
  runtime_.setOverlay(nullptr);
  runtime_.setInputFeed(nullptr);
  if (widgets_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  // Both hold GL objects, so they go while the context is still there.
  widgets_.reset();
  scene_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void Window::feedInput(Runtime& rt) {
  Input& in = rt.inputState();
  wheel_ = mouseDx_ = mouseDy_ = 0;
  std::vector<Touch> touches;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    Key k;
    switch (e.type) {
      case SDL_QUIT: closed_ = true; break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!e.key.repeat && keyFor(e.key.keysym.scancode, k)) in.setKey(k, e.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEWHEEL: wheel_ += static_cast<float>(e.wheel.y) * 0.1f; break;
      case SDL_MOUSEMOTION:
        mouseDx_ += static_cast<float>(e.motion.xrel) * 0.1f;
        mouseDy_ -= static_cast<float>(e.motion.yrel) * 0.1f;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        in.setMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      default: break;
    }
  }
  int mx = 0, my = 0;
  Uint32 buttons = SDL_GetMouseState(&mx, &my);
  Vec2 mouse{static_cast<float>(mx), static_cast<float>(h - my)};  // the game counts rows from the bottom
  // The left button stands in for a finger, so that touch controls work with a mouse.
  bool down = buttons & SDL_BUTTON(SDL_BUTTON_LEFT);
  Vec2 previous = in.mousePosition();
  if (down || mouseTouch_) {
    TouchPhase phase = !mouseTouch_ ? TouchPhase::Began
                       : !down      ? TouchPhase::Ended
                       : mouse == previous ? TouchPhase::Stationary
                                           : TouchPhase::Moved;
    touches.push_back(Touch{0, mouse, mouseTouch_ ? mouse - previous : Vec2{}, phase});
  }
  mouseTouch_ = down;
  in.setMousePosition(mouse);
  in.setTouches(std::move(touches));
  in.setAxis("Mouse ScrollWheel", wheel_);
  in.setAxis("Mouse X", mouseDx_);
  in.setAxis("Mouse Y", mouseDy_);
  float dt = rt.time().unscaledDeltaTime > 0 ? rt.time().unscaledDeltaTime : 1.0f / 60;
  auto held = [&](Key a, Key b) { return in.getKey(a) || in.getKey(b); };
  float v = held(Key::UpArrow, Key::W) ? 1.0f : held(Key::DownArrow, Key::S) ? -1.0f : 0.0f;
  float hz = held(Key::RightArrow, Key::D) ? 1.0f : held(Key::LeftArrow, Key::A) ? -1.0f : 0.0f;
  vertical_ = towards(vertical_, v, dt);
  horizontal_ = towards(horizontal_, hz, dt);
  in.setAxis("Vertical", vertical_);
  in.setAxis("Horizontal", horizontal_);
  // Z and X tilt the "phone" for the tilt controls.
  float tilt = in.getKey(Key::Z) ? -0.5f : in.getKey(Key::X) ? 0.5f : 0.0f;
  in.setAcceleration({tilt, 0, -1});
}

bool Window::frame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  runtime_.step();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  scene_->draw(runtime_, w, h);
  widgets_->draw(runtime_.scene(), static_cast<float>(h));
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  bool captured = capture_.empty() || writeCapture(w, h);
  SDL_GL_SwapWindow(window_);
  return captured && !closed_ && !runtime_.headlessApp().quitRequested();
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
