/*
 * Looks up a collider's body afresh on each call and caches nothing.
 */
#include "platform/physics/Collider.h"

#include "platform/GameObject.h"
#include "platform/physics/RigidBody.h"

namespace bus {

RigidBody* Collider::attachedRigidbody() const { return gameObject().getComponentInParent<RigidBody>(); }

}  // namespace bus
