/*
 * Deactivates each object listed in `acc`; the panel reaches it through `animvehicle::accoff`.
 */
#include "body/kumpulanacc.h"

#include "platform/Reflect.h"

namespace bus {

void kumpulanacc::describe(ClassBuilder<kumpulanacc>& c) {
  c.field("acc", &kumpulanacc::acc).op("accoff", &kumpulanacc::accoff);
}

void kumpulanacc::accoff() {
  for (const Ref<GameObject>& a : acc) setActive(a, false);
}

}  // namespace bus
