#include "engine/window/WindowApp.h"

#include <SDL.h>

#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#if BUSGAME_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace bus::engine {

bool windowManagerRuns(SDL_Window* window) {
#if BUSGAME_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // A window manager that follows the desktop's conventions names its own window on the root.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                  &format, &count, &after, &data) == Success &&
               type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

void WindowApp::openUrl(std::string_view url) {
  HeadlessApp::openUrl(url);
  // Only web links leave the game; anything else a scene names stays a note in the list.
  if (window_ && (url.starts_with("https://") || url.starts_with("http://")))
    SDL_OpenURL(std::string(url).c_str());
}

void WindowApp::setResolution(int width, int height, bool fullScreen) {
  HeadlessApp::setResolution(width, height, fullScreen);
  if (!window_ || width <= 0 || height <= 0) return;
#ifdef __EMSCRIPTEN__
  // In the browser the page sizes the game, and only a tap may take the screen (the page's button).
  return;
#endif
  // With no window manager nobody grants full screen, yet SDL would take the window for the
  // display's size from then on and place every click and picture wrongly: it stays as it is.
  if (fullScreen && !windowManagerRuns(window_)) return;
  SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!fullScreen) SDL_SetWindowSize(window_, width, height);
}

int WindowApp::screenWidth() const {
  if (!window_) return HeadlessApp::screenWidth();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int WindowApp::screenHeight() const {
  if (!window_) return HeadlessApp::screenHeight();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

float WindowApp::pixelsPerMillimetre() const {
  if (!window_) return HeadlessApp::pixelsPerMillimetre();
#ifdef __EMSCRIPTEN__
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  if (cssHeight < 1) return 0;
  return static_cast<float>(screenHeight() / cssHeight * 160 / 25.4);
#else
  float vertical = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), nullptr, nullptr, &vertical) != 0 || vertical <= 0)
    return 0;
  return vertical / 25.4f;
#endif
}

}  // namespace bus::engine
