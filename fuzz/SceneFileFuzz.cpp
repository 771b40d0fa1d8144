// Any bytes as a scene file: refused with errors or loaded and run, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Runtime.h"
#include "engine/store/MemoryStore.h"
#include "game/GameRegistry.h"
#include "platform/ReflectJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bus::Registry registry = [] {
    bus::Registry r;
    bus::registerGame(r);
    return r;
  }();
  bus::Json doc =
      bus::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (doc.is_discarded()) return 0;
  bus::engine::Runtime runtime(registry, std::make_unique<bus::engine::MemoryStore>());
  if (runtime.loadSceneDocument(doc, "fuzz")) runtime.run(3);
  return 0;
}
