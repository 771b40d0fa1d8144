#pragma once
// GL textures for the pictures that widgets show, uploaded on first use and kept while the picture
// lives; a picture given new pixels is uploaded again.

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/assets/Texture.h"

namespace bus::engine {

class TextureCache {
 public:
  /// `repeat`: coordinates past the edge wrap (scrolling materials); otherwise they clamp.
  explicit TextureCache(bool repeat = false) : repeat_(repeat) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The GL texture of `picture`; 0 when it has no pixels (or fewer than its size needs).
  unsigned textureOf(const std::shared_ptr<Texture>& picture);
  /// Deletes the textures of pictures that are gone.
  void dropUnused();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Texture> picture;
    unsigned id = 0;
    // What was uploaded: a picture that changes any of these gets uploaded again.
    const unsigned char* pixels = nullptr;
    std::size_t bytes = 0;
    int width = 0, height = 0;
  };
  std::unordered_map<const Texture*, Entry> entries_;
  bool repeat_ = false;
};

}  // namespace bus::engine
