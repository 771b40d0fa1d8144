// Any bytes as a recording: read or refused with a line number, never a crash. The bytes are the
// recording's lines; the harness adds a matching end line, so that the fuzzer gets past the check and
// into the frames and events rather than stopping at a damaged file.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/input/Recording.h"

namespace {

std::uint32_t checkLine(std::uint32_t h, std::string_view line) {
  for (unsigned char c : line) h = (h ^ c) * 16777619u;
  return (h ^ static_cast<unsigned char>('\n')) * 16777619u;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!text.empty() && text.back() != '\n') text += '\n';
  std::uint32_t check = 2166136261u;
  long long frames = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    std::string_view line = std::string_view(text).substr(pos, end - pos);
    pos = end + 1;
    check = checkLine(check, line);
    // The end line claims the last frame, as a writer's would.
    if (line.starts_with("frame ")) {
      long long n = 0;
      std::from_chars(line.data() + 6, line.data() + line.size(), n);
      // Up to the most a recording may hold: a far frame costs no memory, only its lines do.
      if (n > frames && n <= bus::engine::Recording::kMostFrames) frames = n;
    }
  }
  const std::string endLine = "end " + std::to_string(frames);
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", checkLine(check, endLine));
  text += endLine + " " + hex + "\n";

  bus::engine::Recording recording;
  std::string error;
  if (bus::engine::Recording::parse(text, recording, error)) {
    bus::engine::InputStream stream;
    bus::engine::RecordingPlayer player(recording);
    for (int f = 1; f <= player.frames() + 1 && f <= 1000; ++f) {
      player.write(stream, f);
      stream.take();
    }
  }
  // And the bytes as they are, end line or not.
  bus::engine::Recording::parse(std::string_view(reinterpret_cast<const char*>(data), size), recording,
                                error);
  return 0;
}
