#pragma once
// DragCamera: lets the user interface switch the outside orbit camera's dragging on and off.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class CameraMove;

class DragCamera : public SceneComponent {
 public:
  /// Configured, or the CameraMove on "Camera-4-Orbit".
  Ref<CameraMove> cm;

  void onBegin() override;

  void EnableDrag(bool state);

  static void describe(ClassBuilder<DragCamera>& c);

 private:
  TimedRoutine start();
};

}  // namespace bus
