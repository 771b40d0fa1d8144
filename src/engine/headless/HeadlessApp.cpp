#include "engine/headless/HeadlessApp.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace bus::engine {

namespace {
/// Whether `path` is `root` or below it, element by element (both normal).
bool inside(const std::filesystem::path& root, const std::filesystem::path& path) {
  auto [rootEnd, _] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

/// The most a decoded picture may take, in bytes, counting stb's own working copy.
constexpr std::size_t kMostDecodedBytes = 256u << 20;

/// Whether every chunk of a PNG file ends within the file. stb sets aside the length a chunk claims
/// before it reads the chunk, so an 80-byte file claiming a gigabyte would take a gigabyte.
/// Files of other kinds pass: their decoders read what is there.
bool pngChunksFit(const std::vector<unsigned char>& bytes) {
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < sizeof kSignature || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
    return true;
  std::size_t at = sizeof kSignature;
  // A chunk: 4 bytes of length, 4 of type, the data, 4 of check. A file may end after any chunk.
  while (bytes.size() - at >= 8) {
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length = length << 8 | bytes[at + static_cast<std::size_t>(i)];
    if (length > bytes.size() - at - 8) return false;
    at += 8 + static_cast<std::size_t>(length) + std::min<std::size_t>(4, bytes.size() - at - 8 - length);
  }
  return true;
}
}  // namespace

void HeadlessApp::setResolution(int width, int height, bool fullScreen) {
  width_ = width;
  height_ = height;
  fullScreen_ = fullScreen;
}

void HeadlessApp::setStorageRoot(std::filesystem::path root) {
  root = root.lexically_normal();
  // "dir/" ends in an empty element that no path below it has.
  if (!root.has_filename() && root.has_relative_path()) root = root.parent_path();
  storageRoot_ = std::move(root);
}

std::filesystem::path HeadlessApp::localPath(std::string_view devicePath) const {
  if (storageRoot_.empty()) return {};
  std::filesystem::path device(devicePath);
  if (!device.is_absolute()) return {};
  std::filesystem::path local = (storageRoot_ / device.relative_path()).lexically_normal();
  if (!inside(storageRoot_, local)) return {};  // ".." climbed out of the storage root
  // A link inside the root may point anywhere: what counts is where the path really leads.
  std::error_code ec;
  std::filesystem::path root = std::filesystem::weakly_canonical(storageRoot_, ec);
  if (ec) return {};
  std::filesystem::path real = std::filesystem::weakly_canonical(local, ec);
  if (ec || !inside(root, real)) return {};
  return local;
}

std::vector<std::string> HeadlessApp::listFiles(std::string_view folder) {
  std::vector<std::string> out;
  std::filesystem::path local = localPath(folder);
  std::error_code ec;
  if (local.empty() || !std::filesystem::is_directory(local, ec)) return out;
  std::string prefix(folder);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  for (const auto& e : std::filesystem::directory_iterator(local, ec))
    if (e.is_regular_file(ec) && !localPath(prefix + e.path().filename().string()).empty())
      out.push_back(prefix + e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

bool HeadlessApp::folderExists(std::string_view folder) {
  std::filesystem::path local = localPath(folder);
  std::error_code ec;
  return !local.empty() && std::filesystem::is_directory(local, ec);
}

void HeadlessApp::createFolder(std::string_view folder) {
  std::filesystem::path local = localPath(folder);
  std::error_code ec;
  if (!local.empty()) std::filesystem::create_directories(local, ec);
}

std::shared_ptr<TextureRequest> HeadlessApp::requestTexture(std::string_view url) {
  auto request = std::make_shared<TextureRequest>();
  request->isDone = true;
  request->error = decodePicture(url, *request);
  return request;
}

std::string HeadlessApp::decodePicture(std::string_view url, TextureRequest& out) const {
  constexpr std::string_view kScheme = "file://";
  if (!url.starts_with(kScheme)) return "not a local file: " + std::string(url);
  std::string_view device = url.substr(kScheme.size());
  std::filesystem::path local = localPath(device);
  std::error_code ec;
  if (local.empty() || !std::filesystem::is_regular_file(local, ec))
    return "no such file: " + std::string(device);
  auto size = std::filesystem::file_size(local, ec);
  if (ec || size == 0) return "not a picture: " + std::string(device) + " (empty)";
  if (size > kMaxPictureBytes) return "too large to be a picture: " + std::string(device);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  {
    std::ifstream in(local, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
      return "cannot be read: " + std::string(device);
  }
  if (!pngChunksFit(bytes)) return "not a picture: " + std::string(device) + " (a chunk runs past the end of the file)";
  int w = 0, h = 0, channels = 0;
  const int length = static_cast<int>(bytes.size());
  // The header first, so that a file claiming enormous dimensions allocates nothing.
  if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels))
    return "not a picture: " + std::string(device) + " (" + stbi_failure_reason() + ")";
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide)
    return "picture too large: " + std::string(device);
  // Bounded by what decoding takes, not by the file: a small compressed file can unpack to gigabytes.
  // stb decodes at the file's channels and depth, then converts to 8-bit RGBA.
  const std::size_t bytesPerChannel = stbi_is_hdr_from_memory(bytes.data(), length)      ? 4
                                      : stbi_is_16_bit_from_memory(bytes.data(), length) ? 2
                                                                                         : 1;
  const std::size_t texels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (texels * static_cast<std::size_t>(std::max(channels, 1)) * bytesPerChannel + texels * 4 >
      kMostDecodedBytes)
    return "picture too large: " + std::string(device);
  unsigned char* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
  if (!pixels) return "not a picture: " + std::string(device) + " (" + stbi_failure_reason() + ")";
  out.width = w;
  out.height = h;
  out.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return {};
}

}  // namespace bus::engine
