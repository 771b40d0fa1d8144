/*
 * Moves its object towards the chosen point and then turns it to the target, so the view is aimed
 * from the new position. It starts with point 0.
 */
#include "cameras/GarageCamera.h"

#include "platform/Reflect.h"
#include "platform/Time.h"

namespace bus {

void GarageCamera::describe(ClassBuilder<GarageCamera>& c) {
  c.field("target", &GarageCamera::target)
      .field("currentTarget", &GarageCamera::currentTarget)
      .field("smoothTime", &GarageCamera::smoothTime)
      .field("velocity", &GarageCamera::velocity)
      .field("points", &GarageCamera::points)
      .op("SwitchTarget", &GarageCamera::SwitchTarget);
}

void GarageCamera::onBegin() { SwitchTarget(0); }

void GarageCamera::SwitchTarget(int id) {
  // An id outside the list keeps the current destination.
  if (id < 0 || id >= static_cast<int>(points.size())) return;
  currentTarget = points[static_cast<std::size_t>(id)];
}

void GarageCamera::onFrame() {
  Transform& self = transform();
  // Each frame covers a share of the remaining way: at rate 0.3 and a 0.02 s frame that is 0.6
  // percent, so the glide slows as it nears the point.
  if (Transform* to = currentTarget.get())
    self.setPosition(Vec3::Lerp(self.position(), to->position(), smoothTime * time().deltaTime));
  if (Transform* look = target.get()) self.lookAt(look->position(), Vec3::up());
}

}  // namespace bus
