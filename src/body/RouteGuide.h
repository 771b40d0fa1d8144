#pragma once
// RouteGuide: where to drive next. An arrow on the screen turned from the bus's heading toward the
// next stop of the route, another toward the fuel station, each with its name and the distance.
// With a path along the road the arrow points the way the road goes and the distance is the one
// to drive; without one, both are in a straight line. A stop the bus comes close to counts as
// reached, and the arrow moves on to the next.

#include <optional>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;
class Transform;

/// A piece of a route guide's path from one point to the next, as the guide measures it.
struct RoutePiece {
  float ax, az, dx, dz, length2;
  float loX, hiX, loZ, hiZ;  // its box, seen from above
};

class RouteGuide : public SceneComponent {
 public:
  /// The stops in the order the route serves them.
  std::vector<Ref<GameObject>> stops;
  /// The stop aimed at: an index into `stops`.
  int next = 0;
  /// Metres: a stop this close counts as reached.
  float reach = 12;
  /// Points along the road in the order it is driven, a loop; may be empty.
  std::vector<Vec3> path;
  /// Metres along the path to the point the arrows aim at; a target closer than this is aimed at.
  float aimAhead = 40;
  /// Turned toward the next stop, named ("STOP 2") with the distance ("470 m") beside it.
  Ref<GameObject> stopArrow;
  Ref<Text> stopText;
  Ref<Text> stopDistance;
  Ref<GameObject> fuel;
  /// Turned toward `fuel`, named "SPBU" with the distance beside it.
  Ref<GameObject> fuelArrow;
  Ref<Text> fuelText;
  Ref<Text> fuelDistance;

  void onFrame() override;

  /// The way from the bus to `to`: the metres to drive and the point to head for.
  struct Leg {
    float metres = 0;
    Vec3 aim;
  };
  Leg legTo(const Transform& bus, Vec3 to) const;

  static void describe(ClassBuilder<RouteGuide>& c);

 private:
  void point(const Ref<GameObject>& arrow, const Ref<Text>& label, const Ref<Text>& distance, const Transform& bus,
             const GameObject* target, const std::string& name) const;
  // Metres from the path's start to each of its points, and round the whole loop: measured again
  // only when the path is not the one measured.
  mutable std::vector<Vec3> measured_;
  mutable std::vector<float> start_, end_;
  mutable float loop_ = 0;
  /// The pieces between the points, measured with them, and the boxes round runs of them.
  mutable std::vector<RoutePiece> pieces_, runs_;
  /// The piece nearest the last point placed, and the last bus placed: near it again next time.
  mutable std::size_t hint_ = 0, busHint_ = 0;
  /// Points already placed on the measured path: metres along it and off it. The stops and the
  /// pumps stand still, so few are ever placed; the bus is placed once a frame for both arrows.
  struct Placed {
    Vec3 at;
    float along = 0, off = 0;
  };
  mutable std::vector<Placed> placed_;
  mutable std::optional<Placed> bus_;
  const Placed& place(Vec3 p) const;
};

/// A distance as the guide shows it: "40 m" (to ten metres), "1.2 km" from a kilometre on.
std::string routeDistanceText(float metres);

}  // namespace bus
