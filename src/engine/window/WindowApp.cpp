#include "engine/window/WindowApp.h"

#include <SDL.h>

#include <string>

namespace bus::engine {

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

}  // namespace bus::engine
