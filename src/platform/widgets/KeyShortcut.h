#pragma once
// KeyShortcut: a hardware key that works an on-screen control, as a phone with a keyboard does: the
// key held down holds the control's pointer events (a pedal), a press clicks a button or a toggle.

#include "platform/Events.h"
#include "platform/Input.h"
#include "platform/SceneComponent.h"

namespace bus {

class KeyShortcut : public SceneComponent {
 public:
  Key key = Key::Space;
  /// The control the key works; a hidden control ignores it.
  Ref<GameObject> target;

  void onFrame() override;

  static void describe(ClassBuilder<KeyShortcut>& c);
};

}  // namespace bus
