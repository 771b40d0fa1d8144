#pragma once
// kumpulanacc: hides a set of accessory objects; nothing shows them again.

#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class kumpulanacc : public SceneComponent {
 public:
  std::vector<Ref<GameObject>> acc;

  void accoff();

  static void describe(ClassBuilder<kumpulanacc>& c);
};

}  // namespace bus
