/*
 * Gives its own transform as target, so the search cannot fail.
 */
#include "cameras/cameracabin.h"

namespace bus {

Transform* cameracabin::findTarget() { return &transform(); }

}  // namespace bus
