#include "body/RouteGuide.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <limits>
#include <optional>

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

using Piece = RoutePiece;

std::vector<Piece> piecesOf(const std::vector<Vec3>& path) {
  std::vector<Piece> out;
  std::size_t n = path.size();
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    Vec3 a = path[i], b = path[(i + 1) % n];
    float dx = b.x - a.x, dz = b.z - a.z;
    out.push_back({a.x, a.z, dx, dz, dx * dx + dz * dz, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.z, b.z),
                   std::max(a.z, b.z)});
  }
  return out;
}

/// `p`'s squared distance from a piece, and the point on it.
float offPiece(const Piece& c, Vec3 p, float& t, Vec3& on) {
  t = c.length2 > 0 ? Clamp01(((p.x - c.ax) * c.dx + (p.z - c.az) * c.dz) / c.length2) : 0;
  on = {c.ax + c.dx * t, 0, c.az + c.dz * t};
  float ex = p.x - on.x, ez = p.z - on.z;
  return ex * ex + ez * ez;
}

/// Pieces in runs of this many share a box: most runs lie clearly farther off than the nearest
/// piece found so far, and none of their pieces is measured then.
constexpr std::size_t kRun = 8;

/// The box round each run of pieces.
std::vector<Piece> runsOf(const std::vector<Piece>& pieces) {
  std::vector<Piece> runs;
  for (std::size_t i = 0; i < pieces.size(); i += kRun) {
    Piece box = pieces[i];
    for (std::size_t k = i + 1; k < std::min(pieces.size(), i + kRun); ++k) {
      box.loX = std::min(box.loX, pieces[k].loX);
      box.hiX = std::max(box.hiX, pieces[k].hiX);
      box.loZ = std::min(box.loZ, pieces[k].loZ);
      box.hiZ = std::max(box.hiZ, pieces[k].hiZ);
    }
    runs.push_back(box);
  }
  return runs;
}

/// True when every point of the box lies clearly farther from `p` than the squared distance
/// `nearest2`: with room for rounding, so that no piece as near is passed over.
bool clearlyFarther(const Piece& box, Vec3 p, float nearest2) {
  float gx = std::max({box.loX - p.x, p.x - box.hiX, 0.0f}), gz = std::max({box.loZ - p.z, p.z - box.hiZ, 0.0f});
  return gx * gx + gz * gz > nearest2 * 1.0001f + 1e-6f;
}

OnPath project(const std::vector<Piece>& pieces, const std::vector<Piece>& runs, const std::vector<float>& start,
               Vec3 p, std::size_t& hint) {
  OnPath best{0, std::numeric_limits<float>::infinity()};
  std::size_t n = pieces.size();
  if (n == 0) return best;
  // The nearest piece by squared distance (the first of equals), and the distance itself only for
  // it. The piece nearest last time bounds the search from the start.
  if (hint >= n) hint = 0;
  std::size_t at = hint;
  float t = 0, bestT = 0;
  Vec3 on{}, nearest{};
  float nearest2 = offPiece(pieces[at], p, bestT, nearest);
  for (std::size_t r = 0; r < runs.size(); ++r) {
    if (clearlyFarther(runs[r], p, nearest2)) continue;
    for (std::size_t i = r * kRun; i < std::min(n, r * kRun + kRun); ++i) {
      if (i == at || clearlyFarther(pieces[i], p, nearest2)) continue;
      float off2 = offPiece(pieces[i], p, t, on);
      if (off2 < nearest2 || (off2 == nearest2 && i < at)) {
        nearest2 = off2;
        nearest = on;
        bestT = t;
        at = i;
      }
    }
  }
  hint = at;
  best.along = start[at] + bestT * std::sqrt(pieces[at].length2);
  best.off = flat(nearest, p);
  return best;
}

/// The point `along` metres from the path's start, round the loop: on the first piece that ends
/// at or beyond it.
Vec3 pointAt(const std::vector<Vec3>& path, const std::vector<float>& start, const std::vector<float>& end,
             float loop, float along) {
  along = std::fmod(along, loop);
  if (along < 0) along += loop;
  std::size_t n = path.size();
  auto it = std::lower_bound(end.begin(), end.end(), along);
  if (it == end.end()) return path.front();
  std::size_t i = static_cast<std::size_t>(it - end.begin());
  Vec3 a = path[i], b = path[(i + 1) % n];
  float t = end[i] > start[i] ? (along - start[i]) / (end[i] - start[i]) : 0;
  return {a.x + (b.x - a.x) * t, 0, a.z + (b.z - a.z) * t};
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
  // Compared as bytes: a path equal but for the sign of a zero is measured again to the same result.
  if (measured_.size() != n || std::memcmp(measured_.data(), path.data(), n * sizeof(Vec3)) != 0) {
    start_.assign(n, 0);
    end_.assign(n, 0);
    loop_ = 0;
    for (std::size_t i = 0; i < n; ++i) {
      start_[i] = loop_;
      loop_ += flat(path[i], path[(i + 1) % n]);
      end_[i] = loop_;
    }
    if (n > 0) end_[n - 1] = loop_;
    pieces_ = piecesOf(path);
    runs_ = runsOf(pieces_);
    bus_.reset();
    measured_ = path;
    placed_.clear();
  }
  const std::vector<float>& start = start_;
  const float loop = loop_;
  if (loop <= 0) return {direct, to};
  if (!bus_ || bus_->at != from) {
    OnPath on = project(pieces_, runs_, start_, from, busHint_);
    bus_ = Placed{from, on.along, on.off};
  }
  const Placed b = *bus_, t = place(to);
  float ahead = std::fmod(t.along - b.along + loop, loop);
  // Just passed (or beside it off the road): straight there, not once more round the loop.
  if (ahead > loop - aimAhead) return {direct, to};
  Leg leg{b.off + ahead + t.off, to};
  if (ahead > aimAhead) leg.aim = pointAt(path, start, end_, loop, b.along + aimAhead);
  return leg;
}

const RouteGuide::Placed& RouteGuide::place(Vec3 p) const {
  for (const Placed& known : placed_)
    if (known.at == p) return known;
  // Bounded: a moving target leaves a place behind each frame it moves.
  constexpr std::size_t kMostPlaced = 16;
  if (placed_.size() >= kMostPlaced) placed_.clear();
  OnPath on = project(pieces_, runs_, start_, p, hint_);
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
