/*
 * Writes `skyblend` to the sky material every frame, so a changed value shows at the next one.
 */
#include "world/skybox.h"

#include "platform/Reflect.h"
#include "platform/render/RenderSettings.h"

namespace bus {

void skybox::describe(ClassBuilder<skybox>& c) { c.field("skyblend", &skybox::skyblend); }

void skybox::onFrame() {
  if (auto& sky = rendering().skybox) sky->setFloat("_Blend", skyblend);
}

}  // namespace bus
