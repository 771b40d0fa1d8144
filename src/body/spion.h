#pragma once
// spion: shows or hides the bus's two mirror objects.

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class spion : public SceneComponent {
 public:
  Ref<GameObject> spion1;
  Ref<GameObject> spion2;

  void spionon() { show(true); }
  void spionoff() { show(false); }

  static void describe(ClassBuilder<spion>& c);

 private:
  void show(bool on);
};

}  // namespace bus
