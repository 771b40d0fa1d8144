/*
 * Derives the offset from the game clock each frame instead of adding to it, so no error builds
 * up; without an image or material, only `offset` changes.
 */
#include "world/Parallax.h"

#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/widgets/Image.h"

namespace bus {

void Parallax::describe(ClassBuilder<Parallax>& c) {
  c.field("speed", &Parallax::speed).field("start", &Parallax::start).field("offset", &Parallax::offset);
}

void Parallax::onFrame() {
  offset.x = start + static_cast<float>(time().time) * speed;
  Image* image = getComponent<Image>();
  if (!image || !image->material) return;
  image->material->setTextureOffset("_MainTex", offset);
}

}  // namespace bus
