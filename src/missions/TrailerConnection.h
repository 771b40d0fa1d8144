#pragma once
// TrailerConnection: the trailer's hitch. When it touches the vehicle's coupling trigger it joins
// the trailer to the vehicle, hands the trailer's lamps to the vehicle's lamp lists, moves the level
// on to its next checkpoint, gives the normal camera back and removes itself: it couples once.

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class AudioSource;
class Light;
class RigidBody;

class TrailerConnection : public SceneComponent {
 public:
  /// The trailer object carrying the configurable joint and the Trailer component.
  Ref<GameObject> cJoint;
  /// Name of the vehicle's coupling trigger.
  std::string connectionName = "Connect_Trigger";
  /// Defaults to the audio source on this object.
  Ref<AudioSource> connectionSound;
  /// Body of the "Player", found at start.
  Ref<RigidBody> player;
  /// The trailer's lamps, left and right; they take over the vehicle's first two of each kind.
  std::vector<Ref<Light>> brakeLights;
  std::vector<Ref<Light>> reverseLights;
  std::vector<Ref<Light>> flashLights;

  void onBegin() override;
  void onZoneEnter(Collider& other) override;

  static void describe(ClassBuilder<TrailerConnection>& c);

 private:
  /// Puts our lamps in place of entries 0 and 1 of `vehicle`'s list.
  static void handOver(std::vector<Ref<Light>>& vehicle, const std::vector<Ref<Light>>& ours);
  /// Seconds the coupling sound still plays if it would go with this object, else 0.
  float soundLeftOnThisObject() const;
};

}  // namespace bus
