/*
 * Writes one of two colours to the images in button on every frame, so a colour set elsewhere
 * lasts only until the next onFrame; switc merely flips the choice.
 */
#include "driving/uibutton.h"

#include "platform/Reflect.h"
#include "platform/widgets/Image.h"

namespace bus {

void uibutton::describe(ClassBuilder<uibutton>& c) {
  c.field("transparant", &uibutton::transparant)
      .field("standart", &uibutton::standart)
      .field("button", &uibutton::button)
      .field("_switch", &uibutton::_switch)
      .op("switc", &uibutton::switc);
}

void uibutton::onFrame() {
  Rgba colour = _switch ? transparant : standart;
  for (const Ref<Image>& b : button)
    if (Image* image = b.get()) image->color = colour;
}

}  // namespace bus
