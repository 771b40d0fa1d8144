#pragma once
// mapontrigger: a zone that shows or hides a set of objects when the player's bus passes.

#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class mapontrigger : public SceneComponent {
 public:
  std::vector<Ref<GameObject>> map;
  /// The active state they are given.
  bool onoff = false;

  void onZoneEnter(Collider& other) override;

  static void describe(ClassBuilder<mapontrigger>& c);
};

}  // namespace bus
