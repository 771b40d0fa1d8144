#include "platform/animation/Blink.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/render/MeshRenderer.h"

namespace bus {

void Blink::describe(ClassBuilder<Blink>& c) { c.field("period", &Blink::period); }

void Blink::onFrame() {
  if (!(period > 0)) return;
  elapsed_ = std::fmod(elapsed_ + time().deltaTime, period);
  show(elapsed_ < period / 2);
}

void Blink::onDeactivate() {
  // Shown again later, the lamp begins lit, as a real flasher does when switched on.
  elapsed_ = 0;
  show(true);
}

void Blink::show(bool lit) {
  for (MeshRenderer* r : gameObject().getComponentsInChildren<MeshRenderer>(true)) r->setEnabled(lit);
}

}  // namespace bus
