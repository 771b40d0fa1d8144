/*
 * Ties text names to the fields and operations of the livery components, with one template body
 * for five apply types and another for five load types.
 */
#include "garage/InertComponents.h"

#include "platform/Reflect.h"

namespace bus {

void applyliverysr2::describe(ClassBuilder<applyliverysr2>& c) {
  c.field("sr2", &applyliverysr2::sr2)
      .field("maxsize", &applyliverysr2::maxsize)
      .op("apply", &applyliverysr2::apply);
}

void selectliverysr2::describe(ClassBuilder<selectliverysr2>& c) {
  c.field("maxsize", &selectliverysr2::maxsize)
      .field("livery", &selectliverysr2::livery)
      .op("selectsr2livery", &selectliverysr2::selectsr2livery);
}

// Tag is not used in the body; it only makes each number a class of its own.
template <int Tag>
void MeshApply<Tag>::describe(ClassBuilder<MeshApply>& c) {
  c.field("mesh", &MeshApply::mesh)
      .field("getstring", &MeshApply::getstring)
      .field("maxsize", &MeshApply::maxsize)
      .op("apply", &MeshApply::apply);
}

// Here "mesh" refers to the Apply component found in the scene, while in MeshApply the same name
// is the list of objects to show.
template <class Apply>
void MeshLoad<Apply>::describe(ClassBuilder<MeshLoad>& c) {
  c.field("mesh", &MeshLoad::mesh)
      .field("namamesh", &MeshLoad::namamesh)
      .field("setstring", &MeshLoad::setstring)
      .op("selectsr2livery", &MeshLoad::selectsr2livery);
}

// The template bodies are not in a header, so each type in use is instantiated by name.
template class MeshApply<0>;
template class MeshApply<1>;
template class MeshApply<2>;
template class MeshApply<3>;
template class MeshApply<4>;
template class MeshLoad<kepetapply>;
template class MeshLoad<rimsapply>;
template class MeshLoad<runningtextapply>;
template class MeshLoad<stroboapply>;
template class MeshLoad<tvselect>;

}  // namespace bus
