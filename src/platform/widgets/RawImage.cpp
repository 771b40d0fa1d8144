/*
 * Names the texture and its colour for the class builder.
 */
#include "platform/widgets/RawImage.h"

#include "platform/Reflect.h"

namespace bus {

void RawImage::describe(ClassBuilder<RawImage>& c) {
  c.field("texture", &RawImage::texture).field("color", &RawImage::color);
}

}  // namespace bus
