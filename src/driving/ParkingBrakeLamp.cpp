#include "driving/ParkingBrakeLamp.h"

#include "driving/InputSystem.h"
#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace bus {

void ParkingBrakeLamp::describe(ClassBuilder<ParkingBrakeLamp>& c) {
  c.field("input", &ParkingBrakeLamp::input).field("lamps", &ParkingBrakeLamp::lamps);
}

void ParkingBrakeLamp::onFrame() {
  // The bus and its dashboard come with the scene's first frames; the input may be found later.
  if (!input) input = scene().findObjectOfType<InputSystem>();
  const InputSystem* in = input.get();
  bool on = in && in->handBrake;
  for (const Ref<GameObject>& l : lamps)
    if (GameObject* lamp = l.get(); lamp && lamp->activeSelf() != on) lamp->setActive(on);
}

}  // namespace bus
