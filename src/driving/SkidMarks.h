#pragma once
// SkidMarks: one per wheel. When the tyre slides sideways past onSlip it screeches and leaves a mark
// (and, on road, smoke) that it drags along the wheel's path until the slip drops to offSlip; the
// gap between the two keeps the screech from flickering around one value.

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class WheelCollider;
class AudioSource;

class SkidMarks : public SceneComponent {
 public:
  Ref<WheelCollider> CorrespondingCollider;
  /// Copied at each skid start; it is expected to remove itself (a timed destroyer).
  Ref<GameObject> skidMarkTemplate;
  /// Sideways slip above which a skid starts.
  float onSlip = 0.07f;
  /// Sideways slip at or below which it ends.
  float offSlip = 0.01f;
  Ref<AudioSource> skidSound;
  /// Logs the slip every frame.
  bool debug = false;
  bool skiding = false;
  /// The mark of the current (or last) skid.
  Ref<GameObject> skid;
  /// The road effect of the current skid, if it started on road.
  Ref<GameObject> road;
  /// Copied at a skid start on ground tagged "Road"; optional, and also expected to remove itself.
  Ref<GameObject> roadFX;

  void onFrame() override;

  static void describe(ClassBuilder<SkidMarks>& c);

 private:
  void startSkid(const Ref<Collider>& ground);
  void endSkid();
  /// Leaves `o` in the world where the wheel is now.
  void dragAlong(GameObject* o);
};

}  // namespace bus
