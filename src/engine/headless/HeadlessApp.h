#pragma once
// App services without a device: it records what the game asked for, and maps device paths
// ("/mnt/sdcard/...") into a storage folder on this machine.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace bus::engine {

class HeadlessApp : public App {
 public:
  void quit() override { quitRequested_ = true; }
  void openUrl(std::string_view url) override { openedUrls_.emplace_back(url); }
  bool internetReachable() const override { return internetReachable_; }
  void setResolution(int width, int height, bool fullScreen) override;
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  float pixelsPerMillimetre() const override { return pixelsPerMillimetre_; }
  std::vector<std::string> listFiles(std::string_view folder) override;
  bool folderExists(std::string_view folder) override;
  void createFolder(std::string_view folder) override;
  std::shared_ptr<TextureRequest> requestTexture(std::string_view url) override;

  bool quitRequested() const { return quitRequested_; }
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  bool fullScreen() const { return fullScreen_; }
  void setInternetReachable(bool on) { internetReachable_ = on; }
  /// The screen's pixels per millimetre (0: unknown).
  void setPixelsPerMillimetre(float v) { pixelsPerMillimetre_ = v; }
  /// Where device paths live on this machine; unset, the device's files are simply absent.
  void setStorageRoot(std::filesystem::path root);
  /// The local path for a device path, or empty when it has none (no root, or it climbs out of it).
  std::filesystem::path localPath(std::string_view devicePath) const;

 private:
  /// Pictures are bounded before decoding: at most this many bytes of file, pixels a side.
  static constexpr std::uintmax_t kMaxPictureBytes = 64u << 20;
  static constexpr int kMaxPictureSide = 8192;
  /// Fills `out` from the picture file at the device URL; the error, or empty.
  std::string decodePicture(std::string_view url, TextureRequest& out) const;

  bool quitRequested_ = false;
  bool internetReachable_ = false;
  bool fullScreen_ = false;
  int width_ = 1280, height_ = 720;
  float pixelsPerMillimetre_ = 0;
  std::vector<std::string> openedUrls_;
  std::filesystem::path storageRoot_;
};

}  // namespace bus::engine
