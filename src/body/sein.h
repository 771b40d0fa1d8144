#pragma once
// sein: the turn-signal switch. At most one of the hazard, left and right signal objects is shown;
// each object blinks by itself.

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class sein : public SceneComponent {
 public:
  Ref<GameObject> hazzard;
  Ref<GameObject> senl;
  Ref<GameObject> senr;

  void bahaya() { show(true, false, false); }
  void left() { show(false, true, false); }
  void right() { show(false, false, true); }
  void mati() { show(false, false, false); }

  static void describe(ClassBuilder<sein>& c);

 private:
  void show(bool hazard, bool l, bool r);
};

}  // namespace bus
