// Any bytes as an input script: parsed or refused with a line number, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/headless/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bus::engine::InputScript script;
  std::string error;
  bus::engine::InputScript::parse(std::string_view(reinterpret_cast<const char*>(data), size), 1.0f / 60,
                                  script, error);
  return 0;
}
