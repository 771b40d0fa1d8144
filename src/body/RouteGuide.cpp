#include "body/RouteGuide.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/widgets/Text.h"

namespace bus {

namespace {

float flat(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

/// Where a point lies along a looped path: metres from its start, and how far off it.
struct OnPath {
  float along = 0, off = 0;
};

OnPath project(const std::vector<Vec3>& path, const std::vector<float>& start, Vec3 p) {
  OnPath best{0, std::numeric_limits<float>::infinity()};
  // The nearest piece by squared distance, and the distance itself only for it.
  float nearest2 = std::numeric_limits<float>::infinity();
  Vec3 nearest{};
  std::size_t n = path.size();
  for (std::size_t i = 0; i < n; ++i) {
    Vec3 a = path[i], b = path[(i + 1) % n];
    float dx = b.x - a.x, dz = b.z - a.z, length2 = dx * dx + dz * dz;
    float t = length2 > 0 ? Clamp01(((p.x - a.x) * dx + (p.z - a.z) * dz) / length2) : 0;
    Vec3 on{a.x + dx * t, 0, a.z + dz * t};
    float ex = p.x - on.x, ez = p.z - on.z, off2 = ex * ex + ez * ez;
    if (off2 < nearest2) {
      nearest2 = off2;
      nearest = on;
      best.along = start[i] + t * std::sqrt(length2);
    }
  }
  if (n > 0) best.off = flat(nearest, p);
  return best;
}

/// The point `along` metres from the path's start, round the loop.
Vec3 pointAt(const std::vector<Vec3>& path, const std::vector<float>& start, float loop, float along) {
  along = std::fmod(along, loop);
  if (along < 0) along += loop;
  std::size_t n = path.size();
  for (std::size_t i = 0; i < n; ++i) {
    float end = i + 1 < n ? start[i + 1] : loop;
    if (along > end) continue;
    Vec3 a = path[i], b = path[(i + 1) % n];
    float t = end > start[i] ? (along - start[i]) / (end - start[i]) : 0;
    return {a.x + (b.x - a.x) * t, 0, a.z + (b.z - a.z) * t};
  }
  return path.front();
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
  if (measured_ != path) {
    start_.assign(n, 0);
    loop_ = 0;
    for (std::size_t i = 0; i < n; ++i) {
      start_[i] = loop_;
      loop_ += flat(path[i], path[(i + 1) % n]);
    }
    measured_ = path;
    placed_.clear();
  }
  const std::vector<float>& start = start_;
  const float loop = loop_;
  if (loop <= 0) return {direct, to};
  const Placed b = place(from), t = place(to);
  float ahead = std::fmod(t.along - b.along + loop, loop);
  // Just passed (or beside it off the road): straight there, not once more round the loop.
  if (ahead > loop - aimAhead) return {direct, to};
  Leg leg{b.off + ahead + t.off, to};
  if (ahead > aimAhead) leg.aim = pointAt(path, start, loop, b.along + aimAhead);
  return leg;
}

const RouteGuide::Placed& RouteGuide::place(Vec3 p) const {
  for (const Placed& known : placed_)
    if (known.at == p) return known;
  // Bounded: the bus leaves a place behind each frame it moves.
  constexpr std::size_t kMostPlaced = 16;
  if (placed_.size() >= kMostPlaced) placed_.clear();
  OnPath on = project(path, start_, p);
  return placed_.emplace_back(Placed{p, on.along, on.off});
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
  setText(label, name);
  setText(distance, routeDistanceText(leg.metres));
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
