/*
 * Hands each phone button straight to the shared button helpers and keeps no state of its own. The
 * show, hide and toggle buttons act on whatever object the scene passes as target.
 */
#include "menus/PhoneMenu.h"

#include "platform/ButtonActions.h"
#include "platform/Reflect.h"

namespace bus {

void PhoneMenu::describe(ClassBuilder<PhoneMenu>& c) {
  c.op("SetTrue", &PhoneMenu::SetTrue)
      .op("SetFalse", &PhoneMenu::SetFalse)
      .op("ToggleObject", &PhoneMenu::ToggleObject)
      .op("LoadLevel", &PhoneMenu::LoadLevel);
}

void PhoneMenu::SetTrue(GameObject* target) { buttons::setTrue(target); }
void PhoneMenu::SetFalse(GameObject* target) { buttons::setFalse(target); }
void PhoneMenu::ToggleObject(GameObject* target) { buttons::toggle(target); }
void PhoneMenu::LoadLevel(std::string name) { buttons::loadLevel(*this, name); }

}  // namespace bus
