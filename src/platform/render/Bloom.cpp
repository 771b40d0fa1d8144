/*
 * Binds the glow's intensity and threshold to their names for reflection.
 */
#include "platform/render/Bloom.h"

#include "platform/Reflect.h"

namespace bus {

void Bloom::describe(ClassBuilder<Bloom>& c) {
  c.field("intensity", &Bloom::intensity).field("threshold", &Bloom::threshold);
}

}  // namespace bus
