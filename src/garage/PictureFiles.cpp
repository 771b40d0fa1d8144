/*
 * Starts the fetch of a local picture and, once the caller has waited for it, turns the result
 * into a named texture.
 */
#include "garage/PictureFiles.h"

#include <string>

#include "platform/Log.h"

namespace bus {

std::shared_ptr<TextureRequest> requestPicture(App& app, std::string_view file) {
  return app.requestTexture("file://" + std::string(file));
}

std::shared_ptr<Texture> pictureOf(Log& log, const TextureRequest& request, std::string_view file) {
  if (!request.error.empty() || request.width <= 0 || request.height <= 0) {
    log.debug("picture \"" + std::string(file) +
              "\" not loaded: " + (request.error.empty() ? std::string("no pixels") : request.error));
    return nullptr;
  }
  // Named by the part after the last slash: "/a/b.png" gives "b.png". Without a slash npos + 1
  // wraps to 0, keeping the whole text.
  auto texture =
      Texture::make(std::string(file.substr(file.find_last_of('/') + 1)), request.width, request.height);
  texture->pixels = request.pixels;
  return texture;
}

}  // namespace bus
