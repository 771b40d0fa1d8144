#pragma once
// RawImage: a texture shown as it is, such as a camera's render texture.

#include <memory>

#include "platform/Events.h"
#include "platform/Math.h"
#include "platform/Overlay.h"
#include "platform/SceneComponent.h"
#include "platform/assets/Texture.h"

namespace bus {

class RawImage : public SceneComponent {
 public:
  std::shared_ptr<Texture> texture;
  Rgba color = Rgba::white();

  static void describe(ClassBuilder<RawImage>& c);
};

}  // namespace bus
