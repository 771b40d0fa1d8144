/*
 * Turns WAV and Ogg Vorbis files into float samples of one or two channels, and finds and keeps
 * the recordings of clips. A lookup picks a path in the sound folder, and the library's read
 * answers from its cache or has the file loaded whole, told apart by its first bytes and decoded.
 * The decoders report failure as text, where an empty string means success, and that text ends up
 * in the result's error beside a null recording.
 */
#include "engine/audio/SoundFiles.h"

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/Prefabs.h"

namespace bus::engine {

namespace {

constexpr int kLowestRate = 1000, kHighestRate = 384000;

// The size is compared first, so a file shorter than the mark is a plain no: "WAVE" at 8 needs at
// least 12 bytes.
bool looksLike(const std::vector<unsigned char>& bytes, const char* magic, std::size_t at = 0) {
  std::size_t n = std::strlen(magic);
  return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

// Needs rate and channels already set. The size is that of the decoded floats, not of the file: a
// minute of stereo at 44100 Hz is 60 × 44100 × 2 × 4 = 21168000 bytes.
std::string checkSize(const AudioSamples& s, std::size_t frames) {
  if (s.rate < kLowestRate || s.rate > kHighestRate) return "an unplayable rate of " + std::to_string(s.rate) + " Hz";
  if (frames == 0) return "no sound in it";
  if (frames * static_cast<std::size_t>(s.channels) * sizeof(float) > kMostSoundBytes) return "too long";
  return {};
}

std::string readWav(const std::vector<unsigned char>& bytes, AudioSamples& out) {
  SDL_AudioSpec wav{};
  Uint8* raw = nullptr;
  Uint32 length = 0;
  // The 1 has SDL close the stream over the bytes, on failure too.
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &wav, &raw, &length))
    return std::string("not a WAV file SDL can read (") + SDL_GetError() + ")";
  // Frees SDL's buffer on each return below.
  std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> held(raw, &SDL_FreeWAV);
  out.rate = wav.freq;
  out.channels = std::min<int>(wav.channels, 2);
  // Bytes of one frame across the file's own channels: 16-bit stereo gives 16 / 8 × 2 = 4, so 4000
  // bytes are 1000 frames.
  const std::size_t frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * std::max<std::size_t>(wav.channels, 1);
  if (out.channels < 1 || frameBytes == 0) return "no channels";
  if (std::string why = checkSize(out, length / frameBytes); !why.empty()) return why;
  // SDL turns any of its sample formats into floats, folding more channels than two into stereo.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS,
                        static_cast<Uint8>(out.channels), wav.freq) < 0)
    return std::string("a WAV format SDL cannot convert (") + SDL_GetError() + ")";
  // SDL converts in place, so the buffer must hold the largest intermediate stage, len_mult times
  // the input.
  std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(work.data(), raw, length);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return std::string("not convertible (") + SDL_GetError() + ")";
  // len_cvt is set only by a conversion; samples that already have the wanted format keep their
  // length.
  const std::size_t converted = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
  out.data.resize(converted / sizeof(float));
  std::memcpy(out.data.data(), work.data(), out.data.size() * sizeof(float));
  return {};
}

std::string readVorbis(const std::vector<unsigned char>& bytes, AudioSamples& out) {
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (!v) return "not an Ogg Vorbis stream (stb_vorbis error " + std::to_string(error) + ")";
  std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> held(v, &stb_vorbis_close);
  stb_vorbis_info info = stb_vorbis_get_info(v);
  // A rate too large for an int is cut to one above the limit, which checkSize still refuses.
  out.rate = static_cast<int>(std::min<unsigned>(info.sample_rate, kHighestRate + 1));
  out.channels = std::clamp(info.channels, 1, 2);
  // The stated length sizes the buffer; the decoding itself is bounded too, as the header may lie.
  if (std::string why = checkSize(out, std::max(1u, stb_vorbis_stream_length_in_samples(v))); !why.empty())
    return why;
  const std::size_t most = kMostSoundBytes / sizeof(float);
  std::vector<float> chunk(4096 * static_cast<std::size_t>(out.channels));
  for (;;) {
    // Takes the room in floats but returns frames per channel: a full stereo chunk is 8192 floats
    // and at most 4096 frames. Zero ends the stream.
    int frames = stb_vorbis_get_samples_float_interleaved(v, out.channels, chunk.data(), static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    std::size_t n = static_cast<std::size_t>(frames) * static_cast<std::size_t>(out.channels);
    // Tested before the insert, so the data never grows past the limit.
    if (out.data.size() + n > most) return "too long";
    out.data.insert(out.data.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
  }
  if (out.data.empty()) return "no sound in it";
  return {};
}

}  // namespace

// On failure returns null with the reason in error. The size is checked before the buffer is
// allocated, so an oversized file costs no memory.
std::shared_ptr<const AudioSamples> readSoundFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no such file";
    return nullptr;
  }
  auto size = std::filesystem::file_size(file, ec);
  if (ec || size == 0) {
    error = "an empty file";
    return nullptr;
  }
  if (size > kMostSoundFileBytes) {
    error = "too large a file";
    return nullptr;
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot be read";
    return nullptr;
  }
  auto out = std::make_shared<AudioSamples>();
  if (looksLike(bytes, "RIFF") && looksLike(bytes, "WAVE", 8))
    error = readWav(bytes, *out);
  else if (looksLike(bytes, "OggS"))
    error = readVorbis(bytes, *out);
  else
    error = "neither WAV nor Ogg Vorbis";
  if (!error.empty()) return nullptr;
  return out;
}

// A file named by the caller is the only one tried, and a bad name is an error. Without one, the
// clip's name is tried as .wav, then .ogg; finding neither gives an empty result with no error. A
// .wav that exists but fails to load is returned with its error, and the .ogg is not tried.
SoundLibrary::Found SoundLibrary::find(std::string_view clipName, std::string_view file) {
  if (folder_.empty()) return {};
  if (!file.empty()) {
    if (!isPlainFileName(file))
      return {nullptr, "\"" + std::string(file) + "\" is not a file name in the sound folder", std::string(file)};
    return read(folder_ / std::string(file));
  }
  if (!isPlainFileName(clipName)) return {};
  for (const char* extension : {".wav", ".ogg"}) {
    std::filesystem::path path = folder_ / (std::string(clipName) + extension);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return read(path);
  }
  return {};
}

// Failures are cached like recordings, so a bad file is read once and its error repeated. Only
// recordings that are kept count towards the shared limit.
SoundLibrary::Found SoundLibrary::read(const std::filesystem::path& path) {
  auto it = read_.find(path);
  if (it != read_.end()) return it->second;
  Found found;
  found.file = path;
  std::string why;
  found.recording = readSoundFile(path, why);
  if (found.recording) {
    std::size_t size = found.recording->data.size() * sizeof(float);
    if (bytes_ + size > kMostLibraryBytes) {
      found.recording = nullptr;
      why = "more than the recordings may take together";
    } else {
      bytes_ += size;
    }
  }
  if (!found.recording) found.error = path.string() + ": " + why;
  return read_[path] = found;
}

}  // namespace bus::engine
