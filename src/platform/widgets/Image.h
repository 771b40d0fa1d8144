#pragma once
// Image: a sprite or a plain colour on the screen; a fill amount below 1 shows part of it.

#include <memory>

#include "platform/Events.h"
#include "platform/Math.h"
#include "platform/SceneComponent.h"
#include "platform/assets/Material.h"
#include "platform/assets/Sprite.h"

namespace bus {

class Image : public SceneComponent {
 public:
  std::shared_ptr<Sprite> sprite;
  Rgba color = Rgba::white();
  /// 0 … 1.
  float fillAmount = 1;
  /// Optional; its main texture offset scrolls the picture.
  std::shared_ptr<Material> material;

  static void describe(ClassBuilder<Image>& c);
};

}  // namespace bus
