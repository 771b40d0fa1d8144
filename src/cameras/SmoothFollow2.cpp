/*
 * Copies the target's position to its own object every frame. At start the object tagged "Player"
 * replaces the configured target, which stays if there is none.
 */
#include "cameras/SmoothFollow2.h"

#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace bus {

void SmoothFollow2::describe(ClassBuilder<SmoothFollow2>& c) { c.field("target", &SmoothFollow2::target); }

void SmoothFollow2::onBegin() {
  if (GameObject* player = scene().findWithTag("Player")) target = &player->transform();
}

void SmoothFollow2::onFrame() {
  if (Transform* t = target.get()) transform().setPosition(t->position());
}

}  // namespace bus
