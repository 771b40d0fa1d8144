#include "body/RouteGuide.h"

#include <cmath>
#include <cstdio>

#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/widgets/Text.h"

namespace bus {

namespace {

float flat(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

std::size_t nearest(const std::vector<Vec3>& path, Vec3 p) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < path.size(); ++i)
    if (flat(path[i], p) < flat(path[best], p)) best = i;
  return best;
}

}  // namespace

std::string routeDistanceText(float metres) {
  if (!(metres >= 0)) metres = 0;
  if (metres < 995) return std::to_string(static_cast<int>(std::lround(metres / 10)) * 10) + " m";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f km", std::round(metres / 100) / 10);
  return text;
}

void RouteGuide::describe(ClassBuilder<RouteGuide>& c) {
  c.field("stops", &RouteGuide::stops)
      .field("next", &RouteGuide::next)
      .field("reach", &RouteGuide::reach)
      .field("path", &RouteGuide::path)
      .field("aimAhead", &RouteGuide::aimAhead)
      .field("stopArrow", &RouteGuide::stopArrow)
      .field("stopText", &RouteGuide::stopText)
      .field("stopDistance", &RouteGuide::stopDistance)
      .field("fuel", &RouteGuide::fuel)
      .field("fuelArrow", &RouteGuide::fuelArrow)
      .field("fuelText", &RouteGuide::fuelText)
      .field("fuelDistance", &RouteGuide::fuelDistance);
}

RouteGuide::Leg RouteGuide::legTo(const Transform& bus, Vec3 to) const {
  Vec3 from = bus.position();
  float direct = flat(from, to);
  std::size_t n = path.size();
  if (n < 2 || direct <= aimAhead) return {direct, to};
  std::size_t a = nearest(path, from), b = nearest(path, to);
  // The nearest point is passed already when it lies behind the bus.
  Vec3 f = bus.forward(), d = path[a] - from;
  if (d.x * f.x + d.z * f.z < 0) a = (a + 1) % n;
  Leg leg{flat(from, path[a]), path[a]};
  bool aimed = leg.metres >= aimAhead;
  for (std::size_t i = a; i != b; i = (i + 1) % n) {
    std::size_t j = (i + 1) % n;
    leg.metres += flat(path[i], path[j]);
    if (!aimed) leg.aim = path[j];
    aimed = aimed || leg.metres >= aimAhead;
  }
  leg.metres += flat(path[b], to);
  if (!aimed) leg.aim = to;
  return leg;
}

void RouteGuide::point(const Ref<GameObject>& arrow, const Ref<Text>& label, const Ref<Text>& distance,
                       const Transform& bus, const GameObject* target, const std::string& name) const {
  if (!target) return;
  Leg leg = legTo(bus, target->transform().position());
  Vec3 d = leg.aim - bus.position();
  Vec3 f = bus.forward(), r = bus.right();
  // Clockwise from the bus's nose, seen from above; a widget turns anticlockwise for a positive
  // angle about its z axis.
  float degrees = std::atan2(d.x * r.x + d.z * r.z, d.x * f.x + d.z * f.z) * kRad2Deg;
  if (GameObject* a = arrow.get()) a->transform().setLocalEulerAngles({0, 0, -degrees});
  if (Text* t = label.get()) t->text = name;
  if (Text* t = distance.get()) t->text = routeDistanceText(leg.metres);
}

void RouteGuide::onFrame() {
  GameObject* bus = scene().findWithTag("Player");
  if (!bus) return;
  const Transform& at = bus->transform();
  int n = static_cast<int>(stops.size());
  if (n > 0) {
    if (next < 0 || next >= n) next = 0;
    // Reached ones hand on to the next; at most once round, so that stops lying together all pass.
    for (int tries = 0; tries < n; ++tries) {
      const GameObject* s = stops[next].get();
      if (s && flat(at.position(), s->transform().position()) > reach) break;
      next = (next + 1) % n;
    }
    point(stopArrow, stopText, stopDistance, at, stops[next].get(), "STOP " + std::to_string(next + 1));
  }
  point(fuelArrow, fuelText, fuelDistance, at, fuel.get(), "SPBU");
}

}  // namespace bus
