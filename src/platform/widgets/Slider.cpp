/*
 * Lists the slider's range, value and event for the class builder.
 */
#include "platform/widgets/Slider.h"

#include "platform/Reflect.h"

namespace bus {

void Slider::describe(ClassBuilder<Slider>& c) {
  // The operation is drag, which checks interactable and reach before setValue clamps and rounds.
  c.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", &Slider::value)
      .field("interactable", &Slider::interactable)
      .field("onValueChanged", &Slider::onValueChanged)
      .op("drag", &Slider::drag);
}

}  // namespace bus
