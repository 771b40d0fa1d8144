/*
 * Eases yaw and height separately towards the target's, then puts the camera behind the target
 * along the eased yaw. The horizontal distance is not eased, so it is exact in every frame.
 */
#include "cameras/SmoothFollow1.h"

#include "platform/Reflect.h"
#include "platform/Time.h"

namespace bus {

void SmoothFollow1::describe(ClassBuilder<SmoothFollow1>& c) {
  c.field("target", &SmoothFollow1::target)
      .field("distance", &SmoothFollow1::distance)
      .field("height", &SmoothFollow1::height)
      .field("heightDamping", &SmoothFollow1::heightDamping)
      .field("rotationDamping", &SmoothFollow1::rotationDamping)
      .op("Main", &SmoothFollow1::Main);
}

void SmoothFollow1::onLateFrame() {
  Transform* t = target.get();
  if (!t) return;
  float dt = time().deltaTime;
  Vec3 aim = t->position();
  Transform& self = transform();
  // At rate 3 and a 0.02 s frame, the yaw closes 6 percent of the gap.
  float yaw = LerpAngle(self.eulerAngles().y, t->eulerAngles().y, rotationDamping * dt);
  float h = Lerp(self.position().y, aim.y + height, heightDamping * dt);
  Vec3 pos = aim - Quat::Euler(0, yaw, 0) * Vec3::forward() * distance;
  pos.y = h;
  self.setPosition(pos);
  // Comes after the move because the direction depends on the new position.
  self.lookAt(aim);
}

}  // namespace bus
