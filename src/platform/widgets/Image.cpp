/*
 * Names the sprite, colour, fill amount and material for the class builder, without any
 * operations.
 */
#include "platform/widgets/Image.h"

#include "platform/Reflect.h"

namespace bus {

void Image::describe(ClassBuilder<Image>& c) {
  c.field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("fillAmount", &Image::fillAmount)
      .field("material", &Image::material);
}

}  // namespace bus
