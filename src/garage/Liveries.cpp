#include "garage/Liveries.h"

#include <algorithm>

#include "platform/KeyValueStore.h"
#include "platform/Scene.h"
#include "state/StoredKeys.h"

namespace bus {

namespace livery {

int choices(const std::vector<Ref<GameObject>>& objects, int maxsize) {
  return std::clamp(maxsize, 0, static_cast<int>(objects.size()));
}

int stored(KeyValueStore& s, std::string_view stem) {
  return s.getInt(keys::compose(s.getInt(keys::CarID), stem));
}

void show(const std::vector<Ref<GameObject>>& objects, int maxsize, int choice) {
  int count = choices(objects, maxsize);
  if (count == 0) return;
  // The list holds the choices one after another, each of the same number of objects (the four
  // wheels' caps of one rim livery, say).
  int each = static_cast<int>(objects.size()) / count;
  for (int i = 0; i < count * each; ++i)
    if (GameObject* o = objects[static_cast<std::size_t>(i)].get()) o->setActive(i / each == choice - 1);
}

void step(KeyValueStore& s, std::string_view stem, int choiceCount) {
  if (choiceCount <= 0) return;
  int next = (std::clamp(stored(s, stem), 0, choiceCount) + 1) % (choiceCount + 1);
  s.setInt(keys::compose(s.getInt(keys::CarID), stem), next);
}

}  // namespace livery

void applyliverysr2::describe(ClassBuilder<applyliverysr2>& c) {
  c.field("sr2", &applyliverysr2::sr2)
      .field("maxsize", &applyliverysr2::maxsize)
      .op("apply", &applyliverysr2::apply);
}

void applyliverysr2::apply() { livery::show(sr2, maxsize, livery::stored(store(), keys::Livery)); }

void selectliverysr2::describe(ClassBuilder<selectliverysr2>& c) {
  c.field("maxsize", &selectliverysr2::maxsize)
      .field("livery", &selectliverysr2::livery)
      .op("selectsr2livery", &selectliverysr2::selectsr2livery);
}

void selectliverysr2::selectsr2livery() {
  // The reference may name a bus that is not on show; the one on show is the active one.
  livery = scene().findObjectOfType<applyliverysr2>();
  applyliverysr2* l = livery.get();
  if (!l) return;
  livery::step(store(), keys::Livery, livery::choices(l->sr2, l->maxsize));
  l->apply();
}

template <int Tag>
void MeshApply<Tag>::describe(ClassBuilder<MeshApply>& c) {
  c.field("mesh", &MeshApply::mesh)
      .field("getstring", &MeshApply::getstring)
      .field("maxsize", &MeshApply::maxsize)
      .op("apply", &MeshApply::apply);
}

template <class Apply>
void MeshLoad<Apply>::describe(ClassBuilder<MeshLoad>& c) {
  c.field("mesh", &MeshLoad::mesh)
      .field("namamesh", &MeshLoad::namamesh)
      .field("setstring", &MeshLoad::setstring)
      .op("selectsr2livery", &MeshLoad::selectsr2livery);
}

template <class Apply>
void MeshLoad<Apply>::selectsr2livery() {
  mesh = SceneComponent::scene().template findObjectOfType<Apply>();
  Apply* a = mesh.get();
  if (!a) return;
  // The button and the bus must name one key; the bus's own wins when they differ.
  livery::step(SceneComponent::store(), a->getstring.empty() ? setstring : a->getstring,
               livery::choices(a->mesh, a->maxsize));
  a->apply();
}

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
