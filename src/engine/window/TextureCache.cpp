/*
 * Hands out one GL texture per live picture, keyed by the picture's address, and uploads again
 * only when the entry no longer matches. Entries hold weak references, so the cache keeps no
 * picture alive. Creating, uploading and deleting need a current GL context, in the destructor
 * too.
 */
#include "engine/window/TextureCache.h"

#include "engine/window/Gl.h"

namespace bus::engine {

namespace {

bool hasPixels(const Texture& t) {
  // Four bytes a pixel, so 2 by 3 needs 24; widening before multiplying keeps large sizes from
  // overflowing int.
  return t.width > 0 && t.height > 0 &&
         t.pixels.size() >= static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
}

void upload(unsigned id, const Texture& t, bool repeat) {
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows from the top, as pictures keep them: texture coordinate v = 0 is the top row.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.id);
}

unsigned TextureCache::textureOf(const std::shared_ptr<Texture>& picture) {
  if (!picture || !hasPixels(*picture)) return 0;
  // A first request makes an entry with id 0 and an empty reference, which counts as stale below
  // and so is uploaded.
  Entry& e = entries_[picture.get()];
  // The same address may belong to a new picture once the old one is gone.
  bool stale = e.picture.lock() != picture;
  if (!e.id) glGenTextures(1, &e.id);
  // Compares the buffer's address and size, not the bytes in it.
  if (stale || e.pixels != picture->pixels.data() || e.bytes != picture->pixels.size() ||
      e.width != picture->width || e.height != picture->height) {
    upload(e.id, *picture, repeat_);
    e.picture = picture;
    e.pixels = picture->pixels.data();
    e.bytes = picture->pixels.size();
    e.width = picture->width;
    e.height = picture->height;
  }
  return e.id;
}

void TextureCache::dropUnused() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.picture.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace bus::engine
