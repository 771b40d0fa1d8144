/*
 * Reads a scene's "renderSettings" section into a fresh RenderSettings and hands that over in one
 * go. Problems go to ctx entry by entry, and a bad one stops neither the remaining entries nor the
 * hand-over. A null section yields the defaults, and a null into makes the call a check only.
 */
#include "engine/RenderSettingsFile.h"

#include <array>
#include <string>

namespace bus::engine {

namespace {
// The position of a name is cast to FogMode, so the order must match the enum: "Exponential" at
// index 1 becomes FogMode 1.
constexpr std::array kFogModes{"Linear", "Exponential", "ExponentialSquared"};
}

void readRenderSettings(const Json* section, LoadContext& ctx, RenderSettings* into) {
  RenderSettings read;  // checked in full before anything reaches `into`
  if (section) {
    if (!section->is_object()) {
      ctx.error("\"renderSettings\" must be an object");
      return;
    }
    for (auto it = section->begin(); it != section->end(); ++it) {
      const std::string& k = it.key();
      const Json& v = it.value();
      bool ok = true;
      if (k == "skybox")
        ok = FieldTraits<std::shared_ptr<Material>>::read(v, read.skybox, ctx);
      else if (k == "ambientLight")
        ok = FieldTraits<Rgba>::read(v, read.ambientLight, ctx);
      else if (k == "ambientIntensity")
        ok = FieldTraits<float>::read(v, read.ambientIntensity, ctx);
      else if (k == "fog")
        ok = FieldTraits<bool>::read(v, read.fog, ctx);
      else if (k == "fogColor")
        ok = FieldTraits<Rgba>::read(v, read.fogColor, ctx);
      else if (k == "fogDensity")
        ok = FieldTraits<float>::read(v, read.fogDensity, ctx);
      else if (k == "fogStartDistance")
        ok = FieldTraits<float>::read(v, read.fogStartDistance, ctx);
      else if (k == "fogEndDistance")
        ok = FieldTraits<float>::read(v, read.fogEndDistance, ctx);
      else if (k == "fogMode") {
        ok = false;
        for (std::size_t i = 0; i < kFogModes.size(); ++i)
          if (v.is_string() && v.get<std::string>() == kFogModes[i]) {
            read.fogMode = static_cast<FogMode>(i);
            ok = true;
          }
        // This entry has its own message, so it skips the general "malformed" report below.
        if (!ok) {
          ctx.error("\"fogMode\" must be \"Linear\", \"Exponential\" or \"ExponentialSquared\"");
          continue;
        }
      } else {
        ctx.error("unknown entry \"" + k + "\"");
        continue;
      }
      // An unknown skybox material has reported itself already.
      if (!ok && !(k == "skybox" && v.is_string())) ctx.error("malformed \"" + k + "\": " + v.dump());
    }
  }
  // A section that is not an object has returned before this point and leaves into untouched.
  if (into) into->takeSceneSettings(read);
}

}  // namespace bus::engine
