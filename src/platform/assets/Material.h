#pragma once
// A material: named colours, floats and texture slots with their offsets and scales, as shaders
// read them. A texture slot may be declared empty, to be filled at run time (a mirror's picture).
// Renderers share one unless a renderer asks for an instance of its own.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/assets/Texture.h"

namespace bus {

struct Material {
  static constexpr const char* kAssetKind = "material";
  std::string name;
  std::map<std::string, Rgba, std::less<>> colors;
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
  std::map<std::string, Vec2, std::less<>> textureOffsets;
  std::map<std::string, Vec2, std::less<>> textureScales;

  /// "_Color", the main colour.
  Rgba color() const { return getColor("_Color"); }
  void setColor(Rgba c) { colors["_Color"] = c; }
  Rgba getColor(std::string_view property) const {
    auto it = colors.find(property);
    return it == colors.end() ? Rgba::white() : it->second;
  }
  void setColor(std::string_view property, Rgba c) { put(colors, property, c); }
  float getFloat(std::string_view property) const {
    auto it = floats.find(property);
    return it == floats.end() ? 0.0f : it->second;
  }
  void setFloat(std::string_view property, float v) { put(floats, property, v); }
  std::shared_ptr<Texture> getTexture(std::string_view property) const {
    auto it = textures.find(property);
    return it == textures.end() ? nullptr : it->second;
  }
  void setTexture(std::string_view property, std::shared_ptr<Texture> t) {
    put(textures, property, std::move(t));
  }
  Vec2 getTextureOffset(std::string_view property) const {
    auto it = textureOffsets.find(property);
    return it == textureOffsets.end() ? Vec2{} : it->second;
  }
  void setTextureOffset(std::string_view property, Vec2 offset) { put(textureOffsets, property, offset); }
  /// (1, 1) unless set.
  Vec2 getTextureScale(std::string_view property) const {
    auto it = textureScales.find(property);
    return it == textureScales.end() ? Vec2{1, 1} : it->second;
  }
  void setTextureScale(std::string_view property, Vec2 scale) { put(textureScales, property, scale); }
  /// "_MainTex", the main texture's slot.
  Vec2 mainTextureOffset() const { return getTextureOffset("_MainTex"); }
  void setMainTextureOffset(Vec2 offset) { setTextureOffset("_MainTex", offset); }
  /// A declared texture slot counts even while it holds no texture.
  bool hasProperty(std::string_view property) const {
    return colors.contains(property) || floats.contains(property) || textures.contains(property);
  }
  bool hasTextureSlot(std::string_view property) const { return textures.contains(property); }

 private:
  template <class M, class V>
  static void put(M& map, std::string_view key, V&& v) {
    auto it = map.find(key);
    if (it == map.end())
      map.emplace(std::string(key), std::forward<V>(v));
    else
      it->second = std::forward<V>(v);
  }
};

}  // namespace bus
