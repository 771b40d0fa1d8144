/*
 * Works out both offsets from the clock and their own speeds, so they stay in step with game time
 * whatever the frame rate. The material is fetched from the renderer each frame; without a
 * renderer or a material the frame is skipped.
 */
#include "world/WaterScroll.h"

#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/render/MeshRenderer.h"

namespace bus {

void WaterScroll::describe(ClassBuilder<WaterScroll>& c) {
  c.field("scrollSpeed1", &WaterScroll::scrollSpeed1)
      .field("scrollSpeed2", &WaterScroll::scrollSpeed2)
      .field("rend", &WaterScroll::rend)
      .field("name1", &WaterScroll::name1)
      .field("name2", &WaterScroll::name2);
}

void WaterScroll::onBegin() {
  if (!rend) rend = getComponent<MeshRenderer>();
}

void WaterScroll::onFrame() {
  MeshRenderer* r = rend.get();
  if (!r) return;
  auto mat = r->material();
  if (!mat) return;
  auto t = static_cast<float>(time().time);
  mat->setTextureOffset(name1, {t * scrollSpeed1, 0});
  mat->setTextureOffset(name2, {t * scrollSpeed2, 0});
}

}  // namespace bus
