#pragma once
// Pictures from the device's storage: a listed file is fetched as "file://" + its full path through
// the platform's local file request, which decodes it into a texture. Routines wait for it with
//   while (!request->isDone) co_await nextFrame();

#include <memory>
#include <string_view>

#include "platform/Services.h"
#include "platform/assets/Texture.h"

namespace bus {

class Log;

std::shared_ptr<TextureRequest> requestPicture(App& app, std::string_view file);

/// The texture a finished request brought, or null when it failed: a file that is not a picture
/// leaves whatever showed it as it was, and writes one debug line.
std::shared_ptr<Texture> pictureOf(Log& log, const TextureRequest& request, std::string_view file);

}  // namespace bus
