#include "engine/headless/HeadlessApp.h"

#include <algorithm>

namespace bus::engine {

void HeadlessApp::setResolution(int width, int height, bool fullScreen) {
  width_ = width;
  height_ = height;
  fullScreen_ = fullScreen;
}

std::filesystem::path HeadlessApp::localPath(std::string_view devicePath) const {
  if (storageRoot_.empty()) return {};
  std::filesystem::path device(devicePath);
  if (!device.is_absolute()) return {};
  std::filesystem::path local = (storageRoot_ / device.relative_path()).lexically_normal();
  auto [rootEnd, _] = std::mismatch(storageRoot_.begin(), storageRoot_.end(), local.begin(), local.end());
  if (rootEnd != storageRoot_.end()) return {};  // ".." climbed out of the storage root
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
    if (e.is_regular_file(ec)) out.push_back(prefix + e.path().filename().string());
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
  request->error = "picture files are not readable yet: " + std::string(url);
  return request;
}

}  // namespace bus::engine
