#pragma once
// VehicleHorn: sounds the horn while the horn button or key is held.

#include <memory>

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class AudioSource;
struct AudioClip;

class VehicleHorn : public SceneComponent {
 public:
  /// The source on the object named "HornSource", found after the first frame.
  Ref<AudioSource> hornSource;
  /// Expected on the source itself; kept for the scene.
  std::shared_ptr<AudioClip> horn;

  void onBegin() override;

  void HornOn();
  void HornOff();

  static void describe(ClassBuilder<VehicleHorn>& c);

 private:
  TimedRoutine findSource();
};

}  // namespace bus
