/*
 * Passes button presses on to the shared button helpers, giving the load helper the Loading object
 * so that it can cover the wait.
 */
#include "menus/MainMenu.h"

#include "platform/ButtonActions.h"
#include "platform/Reflect.h"

namespace bus {

void MainMenu::describe(ClassBuilder<MainMenu>& c) {
  c.field("Loading", &MainMenu::Loading).op("LoadLevel", &MainMenu::LoadLevel).op("Exit", &MainMenu::Exit);
}

void MainMenu::LoadLevel(std::string name) { buttons::loadLevel(*this, name, Loading.get()); }
void MainMenu::Exit() { buttons::quit(*this); }

}  // namespace bus
