#pragma once
// TrailerCamera: a zone by the trailer. While the player's vehicle is inside, the coupling camera is
// shown, camera switching is locked and the coupling checkpoints are shown.

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class CameraManager;

class TrailerCamera : public SceneComponent {
 public:
  /// Found at start.
  Ref<CameraManager> manager;
  /// The coupling camera's index in the manager's list.
  int cameraIndex = 0;
  /// Guides the player to the zone; removed on the first visit.
  Ref<GameObject> helpArrow;
  /// Hidden until the player first comes into the zone.
  Ref<GameObject> checkPoints;

  void onBegin() override;
  void onZoneEnter(Collider& other) override;
  void onZoneExit(Collider& other) override;

  static void describe(ClassBuilder<TrailerCamera>& c);
};

}  // namespace bus
