#pragma once
// StopRiders: the people at a bus stop, beside its passanger. Where riders board, they wait by the
// shelter, walk to the bus's front door once it stands in the bay with the door open, and get on;
// new ones are waiting again a while after the bus has gone. Where riders leave, everyone aboard
// steps out of the rear door, one after another, pays the fare and walks to the shelter.

#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

template <class T>
class ClassBuilder;
class BusRide;
class passanger;

class StopRiders : public SceneComponent {
 public:
  Ref<BusRide> ride;
  /// The stop: whether riders board here (`_pass`) and whose door they use; found on this object
  /// when left empty.
  Ref<passanger> stop;
  /// The figures: the waiting riders where they board, the ones stepping off where they leave.
  std::vector<Ref<GameObject>> riders;
  /// Rupiah each rider pays on leaving here.
  int fare = 0;
  /// Metres per second.
  float walkSpeed = 1.5f;
  /// Seconds between one rider setting off and the next.
  float spacing = 0.7f;
  /// Seconds after the bus has gone before new riders wait (or those who got off have left).
  float refillSeconds = 90;
  /// The doors in the bus's own frame, metres: in at the front, out at the rear.
  Vec3 frontDoor{1.7f, 0, 4.4f};
  Vec3 rearDoor{1.7f, 0, -0.9f};

  void onBegin() override;
  void onFrame() override;
  void onZoneEnter(Collider& other) override;
  void onZoneExit(Collider& other) override;

  /// Riders waiting or on their way to the door.
  int Waiting() const;
  /// The player's bus stands in the stop.
  bool BusIn() const { return inside_ > 0 && bus_.get(); }

  static void describe(ClassBuilder<StopRiders>& c);

 private:
  /// Gone: aboard the bus, or not at the stop; Off: walking from the bus to the shelter.
  enum class State { Waiting, ToBus, Gone, Off, Standing };
  struct Figure {
    Ref<GameObject> object;
    Vec3 home;
    State state = State::Waiting;
  };

  bool boarding() const;
  /// The bus is in, and its door open (a stop without a door to look at counts it open).
  bool doorOpen() const;
  Vec3 door(Vec3 local) const;
  /// Moves the figure toward `to` on its own level; true once there.
  bool walk(Figure& f, Vec3 to, float dt);
  void place(Figure& f, State s, bool shown);

  std::vector<Figure> figures_;
  Ref<Transform> bus_;
  int inside_ = 0;
  float sinceLast_ = 0;
  float sinceGone_ = 0;
};

}  // namespace bus
