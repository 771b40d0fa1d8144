/*
 * Copies the text of solar to solarui each frame, then that of refuel to refuelui; the second pair
 * is reached only when both texts of the first exist.
 */
#include "driving/fuel.h"

#include "platform/Reflect.h"
#include "platform/widgets/Text.h"

namespace bus {

void fuel::describe(ClassBuilder<fuel>& c) {
  c.field("solar", &fuel::solar)
      .field("solarui", &fuel::solarui)
      .field("refuel", &fuel::refuel)
      .field("refuelui", &fuel::refuelui);
}

void fuel::onFrame() {
  Text* from = solar.get();
  Text* to = solarui.get();
  if (!from || !to) return;
  to->text = from->text;
  from = refuel.get();
  to = refuelui.get();
  if (!from || !to) return;
  to->text = from->text;
}

}  // namespace bus
