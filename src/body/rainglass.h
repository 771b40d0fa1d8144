#pragma once
// rainglass: the windscreen's two looks, wet (`glass`) and wiped (`rain`); one shows at a time.

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class rainglass : public SceneComponent {
 public:
  Ref<GameObject> glass;
  Ref<GameObject> rain;

  /// Wipers running: `glass` hidden, `rain` shown.
  void reda();
  /// Wipers off: `glass` shown, `rain` hidden.
  void hujan();

  static void describe(ClassBuilder<rainglass>& c);
};

}  // namespace bus
