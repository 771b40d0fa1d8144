/*
 * Holds up to three cameras on three anchor objects by copying position and rotation every frame.
 * The anchors are searched by name once at start, and the results replace configured ones even
 * when nothing is found.
 */
#include "cameras/cameraposition.h"

#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/widgets/Slider.h"

namespace bus {

namespace {
Transform* anchor(Scene& scene, std::string_view name) {
  GameObject* o = scene.find(name);
  return o ? &o->transform() : nullptr;
}

void pin(const Ref<Transform>& camera, const Ref<Transform>& pos) {
  Transform* c = camera.get();
  Transform* p = pos.get();
  // A missing camera or anchor skips only its own pair; the other pairs are still updated.
  if (!c || !p) return;
  c->setPosition(p->position());
  c->setRotation(p->rotation());
}
}  // namespace

void cameraposition::describe(ClassBuilder<cameraposition>& c) {
  c.field("camera1", &cameraposition::camera1)
      .field("camera2", &cameraposition::camera2)
      .field("camera3", &cameraposition::camera3)
      .field("pos1", &cameraposition::pos1)
      .field("pos2", &cameraposition::pos2)
      .field("pos3", &cameraposition::pos3)
      .field("cameracabin", &cameraposition::cameracabin);
}

void cameraposition::onBegin() {
  pos1 = anchor(scene(), "campos1");
  pos2 = anchor(scene(), "campos2");
  pos3 = anchor(scene(), "campos3");
}

void cameraposition::onFrame() {
  pin(camera1, pos1);
  pin(camera2, pos2);
  pin(camera3, pos3);
}

}  // namespace bus
