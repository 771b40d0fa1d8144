#pragma once
// A picture in memory: RGBA8 pixels, row by row from the top.

#include <memory>
#include <string>
#include <vector>

namespace bus {

struct Texture {
  static constexpr const char* kAssetKind = "texture";
  std::string name;
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  /// Bits of the depth buffer of a texture that cameras render into; 0 for a picture.
  int depthBits = 0;
  bool isPowerOfTwo = false;
  /// A solid colour, for the window backend to draw when a texture has no pixels.
  static std::shared_ptr<Texture> make(std::string name, int width, int height) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = width;
    t->height = height;
    return t;
  }
  /// A target for Camera::targetTexture.
  static std::shared_ptr<Texture> makeRenderTexture(std::string name, int width, int height, int depthBits) {
    auto t = make(std::move(name), width, height);
    t->depthBits = depthBits;
    return t;
  }
};

}  // namespace bus
