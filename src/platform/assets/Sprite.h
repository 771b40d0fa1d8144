#pragma once
// A picture for an image widget: a rectangle of a texture.

#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Overlay.h"
#include "platform/assets/Texture.h"

namespace bus {

struct Sprite {
  static constexpr const char* kAssetKind = "sprite";
  std::string name;
  std::shared_ptr<Texture> texture;
  /// In texels of the texture.
  Rect rect;
  Vec2 pivot;
  float pixelsPerUnit = 100;

  /// The whole texture, pivot at the corner: how pictures loaded at run time are shown.
  static std::shared_ptr<Sprite> covering(std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    s->name = texture ? texture->name : "";
    if (texture) s->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    s->texture = std::move(texture);
    return s;
  }
};

}  // namespace bus
