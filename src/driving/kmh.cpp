#include "driving/kmh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/widgets/Text.h"

namespace bus {

namespace {
/// m/s to the figure the dashboard shows.
constexpr float kShownPerMetrePerSecond = 4.0f;

/// Halves to even; a value past the int range (a tank left draining for ages, a body flung by the
/// physics) sticks at the end of the range instead of overflowing.
int roundToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(RoundHalfEven(v));
}

Text* textOn(Scene& scene, std::string_view name) {
  GameObject* o = scene.find(name);
  return o ? o->getComponent<Text>() : nullptr;
}
}  // namespace

void kmh::describe(ClassBuilder<kmh>& c) {
  c.field("speed", &kmh::speed)
      .field("kaemha", &kmh::kaemha)
      .field("kmhtex", &kmh::kmhtex)
      .field("kmhneedle", &kmh::kmhneedle)
      .field("rpmneedle", &kmh::rpmneedle)
      .field("bensin", &kmh::bensin)
      .field("max", &kmh::max)
      .field("kecepatanhabis", &kmh::kecepatanhabis)
      .field("fuel", &kmh::fuel)
      .field("solar", &kmh::solar)
      .field("refuelsolar", &kmh::refuelsolar)
      .field("refuelsolarint", &kmh::refuelsolarint)
      .field("textrefuel", &kmh::textrefuel)
      .op("refuel", &kmh::refuel);
}

void kmh::onBegin() {
  kmhtex = textOn(scene(), "kmh");
  solar = textOn(scene(), "solar");
  textrefuel = textOn(scene(), "refuelsolar");
}

void kmh::onFrame() {
  Quat body = transform().rotation();
  // The needles show last frame's speed, on a dial tilted back by 10 degrees.
  if (Transform* n = kmhneedle.get()) n->setRotation(body * Quat::Euler(-10, 0, -speed));
  if (Transform* n = rpmneedle.get()) n->setRotation(body * Quat::Euler(-10, 0, -0.5f * speed));

  if (RigidBody* rb = getComponent<RigidBody>()) speed = rb->velocity().magnitude() * kShownPerMetrePerSecond;
  kaemha = roundToInt(speed);
  setText(kmhtex, std::to_string(kaemha) + " km/h");

  // The tank holds between nothing and its capacity, however long the drive.
  bensin = std::max(0.0f, std::min(bensin - kecepatanhabis * time().deltaTime, max));
  fuel = roundToInt(bensin);
  setText(solar, std::to_string(fuel) + " L");

  refuelsolar = max - bensin;
  refuelsolarint = roundToInt(refuelsolar);
  setText(textrefuel, std::to_string(refuelsolarint) + "L");
}

}  // namespace bus
