#pragma once
// ConfigurableJoint: ties the body on its object to `connectedBody` (or to the world where it stands,
// when there is none), axis by axis in the object's frame at `anchor`. The connected side's anchor is
// taken where the two bodies are when the connection is made, so a joint holds them as they stood.

#include <array>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/PhysicsPort.h"

namespace bus {

template <class T>
class ClassBuilder;
template <class E>
struct EnumNames;
class RigidBody;

enum class JointMotion { Locked, Limited, Free };

template <>
struct EnumNames<JointMotion> {
  static constexpr const char* type = "JointMotion";
  static constexpr std::array names{"Locked", "Limited", "Free"};
};

class ConfigurableJoint : public PhysicsPort {
 public:
  Ref<RigidBody> connectedBody;
  /// Whether the two joined bodies still collide with each other.
  bool enableCollision = false;
  /// The joint's point in the object's frame.
  Vec3 anchor;
  JointMotion xMotion = JointMotion::Free;
  JointMotion yMotion = JointMotion::Free;
  JointMotion zMotion = JointMotion::Free;
  JointMotion angularXMotion = JointMotion::Free;
  JointMotion angularYMotion = JointMotion::Free;
  JointMotion angularZMotion = JointMotion::Free;
  /// m either way along a Limited axis.
  float linearLimit = 0;
  /// Degrees either way about a Limited axis.
  float angularXLimit = 0;
  float angularYLimit = 0;
  float angularZLimit = 0;

  static void describe(ClassBuilder<ConfigurableJoint>& c);
};

}  // namespace bus
