#include "body/rainglass.h"

#include "platform/Reflect.h"

namespace bus {

void rainglass::describe(ClassBuilder<rainglass>& c) {
  c.field("glass", &rainglass::glass)
      .field("rain", &rainglass::rain)
      .op("reda", &rainglass::reda)
      .op("hujan", &rainglass::hujan);
}

void rainglass::reda() {
  if (GameObject* o = glass.get()) o->setActive(false);
  if (GameObject* o = rain.get()) o->setActive(true);
}

void rainglass::hujan() {
  if (GameObject* o = glass.get()) o->setActive(true);
  if (GameObject* o = rain.get()) o->setActive(false);
}

}  // namespace bus
