#pragma once
// RawImage: a texture shown as it is, such as a camera's render texture.

#include <memory>

#include "platform/Math.h"
#include "platform/Overlay.h"
#include "platform/Reflect.h"
#include "platform/SceneComponent.h"
#include "platform/assets/Texture.h"

namespace bus {

class RawImage : public SceneComponent {
 public:
  std::shared_ptr<Texture> texture;
  Rgba color = Rgba::white();

  static void describe(ClassBuilder<RawImage>& c) {
    c.field("texture", &RawImage::texture).field("color", &RawImage::color);
  }
};

}  // namespace bus
