/*
 * Vector, quaternion, matrix and plane arithmetic for transforms, cameras and culling. Angles go
 * in and come out in degrees and are radians only inside. Matrices are stored as m[column][row]
 * and multiply column vectors, so in a product the right-hand factor acts first. Degenerate input
 * such as a zero axis or a singular matrix mostly gets a fixed fallback instead of a division by
 * zero.
 */
#include "platform/Math.h"

namespace bus {

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float dist = d.magnitude();
  // Returns the target itself, so repeated steps arrive exactly. The zero test matters when
  // maxDelta is negative: it keeps the division below from being 0 / 0.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

float Vec3::Angle(Vec3 a, Vec3 b) {
  float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
  return std::acos(Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

Vec3 Vec3::Project(Vec3 v, Vec3 onNormal) {
  float sq = onNormal.sqrMagnitude();
  if (sq < 1e-15f) return zero();
  // Dividing by the squared length means onNormal need not be unit.
  return onNormal * (Dot(v, onNormal) / sq);
}

Quat Quat::AngleAxis(float deg, Vec3 axis) {
  Vec3 n = axis.normalized();
  // A quaternion holds the half angle: 90 degrees about up gives (0, 0.707, 0, 0.707).
  float h = deg * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // AngleAxis about the three axes without normalising them: each is unit, and dividing by its
  // length of exactly one changed nothing but cost a root and three divisions a turn.
  auto turn = [](float deg, Vec3 unit) {
    const float h = deg * kDeg2Rad * 0.5f;
    const float s = std::sin(h);
    return Quat{unit.x * s, unit.y * s, unit.z * s, std::cos(h)};
  };
  // Roll about z acts first, then pitch about x, then yaw about y. eulerAngles relies on this
  // order.
  return turn(yDeg, Vec3::up()) * turn(xDeg, Vec3::right()) * turn(zDeg, Vec3::forward());
}

Quat Quat::normalized() const {
  float n = std::sqrt(Dot(*this, *this));
  if (n < 1e-12f) return identity();
  // Most rotations set are unit already, and a division by one changes nothing.
  if (n == 1.0f) return *this;
  return {x / n, y / n, z / n, w / n};
}

// Takes work already done by the caller: ff is forward's squared length, above zero, and r0 is a
// vector to the right, perpendicular to forward, with squared length rr.
Quat Quat::LookRotationAnyUp(Vec3 forward, float ff, Vec3 r0, float rr) {
  if (rr < 1e-12f * ff) return FromToRotation(Vec3::forward(), forward);  // up parallel to forward
  const Vec3 f = forward * (1.0f / std::sqrt(ff));
  const Vec3 r = r0 * (1.0f / std::sqrt(rr));
  const Vec3 u = Vec3::Cross(f, r);
  // Columns r, u, f form the rotation matrix; convert it to a quaternion.
  const float trace = r.x + u.y + f.z;
  Quat q;
  // Each branch takes its root from a quaternion component that is not near zero, so the division
  // by s stays accurate; s is four times that component. No turn has trace 3, hence s = 4 and w =
  // 1. A half turn about y has trace -1 and goes through the u.y branch, with y = 1.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f, k = 1.0f / s;
    q = {(u.z - f.y) * k, (f.x - r.z) * k, (r.y - u.x) * k, 0.25f * s};
  } else if (r.x > u.y && r.x > f.z) {
    const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f, k = 1.0f / s;
    q = {0.25f * s, (u.x + r.y) * k, (f.x + r.z) * k, (u.z - f.y) * k};
  } else if (u.y > f.z) {
    const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f, k = 1.0f / s;
    q = {(u.x + r.y) * k, 0.25f * s, (f.y + u.z) * k, (f.x - r.z) * k};
  } else {
    const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f, k = 1.0f / s;
    q = {(f.x + r.z) * k, (f.y + u.z) * k, 0.25f * s, (r.y - u.x) * k};
  }
  return q.normalized();
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  float d = Vec3::Dot(a, b);
  if (d > 1.0f - 1e-6f) return identity();
  // Opposite directions have a vanishing cross product, so any axis perpendicular to `a` serves
  // for the half turn. Right is tried first, and up when `a` lies along right.
  if (d < -1.0f + 1e-6f) {
    Vec3 axis = Vec3::Cross(Vec3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  // Normalising (cross, 1 + cosine) halves the angle without trigonometry: at 90 degrees both
  // parts have length 1 and become 0.707.
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = Dot(a, b);
  if (d < 0.0f) {
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Near 1 the sine below approaches zero and the weights lose precision; over so small an arc
  // Lerp is practically the same.
  if (d > 0.9995f) return Lerp(a, b, t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{LerpUnclamped(a.x, b.x, t), LerpUnclamped(a.y, b.y, t), LerpUnclamped(a.z, b.z, t),
              LerpUnclamped(a.w, b.w, t)}
      .normalized();
}

float Quat::Angle(Quat a, Quat b) {
  float d = std::fabs(Dot(a.normalized(), b.normalized()));
  // The absolute value treats q and -q as equal, and the dot product is the cosine of half the
  // angle, hence the doubling.
  return d > 1.0f - 1e-7f ? 0.0f : std::acos(std::min(d, 1.0f)) * 2.0f * kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. The min prevents overshoot.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 Quat::eulerAngles() const {
  // Inverse of yaw(y) * pitch(x) * roll(z).
  Quat q = normalized();
  float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
  float pitch, yaw, roll;
  // Within about a quarter degree of straight up or down, yaw and roll turn about the same axis
  // and only their combination is known. Yaw takes all of it and roll is set to 0.
  if (std::fabs(sinPitch) >= 0.99999f) {
    pitch = std::copysign(kPi / 2.0f, sinPitch);
    yaw = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    roll = 0.0f;
  } else {
    pitch = std::asin(sinPitch);
    yaw = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    roll = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  // Angles come out from 0 up to 360, so a pitch of -90 reads 270.
  auto wrap = [](float rad) { return Repeat(rad * kRad2Deg, 360.0f); };
  return {wrap(pitch), wrap(yaw), wrap(roll)};
}

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
  Mat4 out;
  // The first three columns are the scaled, rotated axes and the last is the translation: a point
  // is scaled, then rotated, then moved.
  Vec3 cx = r * Vec3{s.x, 0, 0}, cy = r * Vec3{0, s.y, 0}, cz = r * Vec3{0, 0, s.z};
  out.m[0][0] = cx.x, out.m[0][1] = cx.y, out.m[0][2] = cx.z, out.m[0][3] = 0;
  out.m[1][0] = cy.x, out.m[1][1] = cy.y, out.m[1][2] = cy.z, out.m[1][3] = 0;
  out.m[2][0] = cz.x, out.m[2][1] = cz.y, out.m[2][2] = cz.z, out.m[2][3] = 0;
  out.m[3][0] = t.x, out.m[3][1] = t.y, out.m[3][2] = t.z, out.m[3][3] = 1;
  return out;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  Mat4 p;
  float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  p.m[0][0] = f / aspect;
  p.m[1][1] = f;
  p.m[2][2] = -(zFar + zNear) / (zFar - zNear);
  // Makes clip w equal to -z, so the view looks down negative z; after the divide, z = -zNear
  // lands on -1 and z = -zFar on 1.
  p.m[2][3] = -1.0f;
  p.m[3][2] = -2.0f * zFar * zNear / (zFar - zNear);
  p.m[3][3] = 0.0f;
  return p;
}

Mat4 Mat4::Orthographic(float halfHeight, float aspect, float zNear, float zFar) {
  Mat4 p;
  // Half the visible width maps to 1: with halfHeight 5 and aspect 2, x = 10 is the right edge.
  p.m[0][0] = 1.0f / (halfHeight * aspect);
  p.m[1][1] = 1.0f / halfHeight;
  p.m[2][2] = -2.0f / (zFar - zNear);
  p.m[3][2] = -(zFar + zNear) / (zFar - zNear);
  return p;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

Vec3 Mat4::multiplyPoint(Vec3 p) const {
  float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  // Affine matrices give w = 1 and need no divide; at w = 0 there is no finite point, so the
  // undivided values are returned.
  return w != 0.0f && w != 1.0f ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {Vec4::Dot(getRow(0), v), Vec4::Dot(getRow(1), v), Vec4::Dot(getRow(2), v), Vec4::Dot(getRow(3), v)};
}

// Ignores the bottom row, so it suits affine matrices such as TRS builds, not a perspective
// projection.
Vec3 Mat4::multiplyPoint3x4(Vec3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Mat4 Mat4::zero() {
  Mat4 z;
  for (auto& column : z.m)
    for (float& v : column) v = 0;
  return z;
}

// Leaves out the translation column, as directions and offsets have no position.
Vec3 Mat4::multiplyVector(Vec3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::transpose() const {
  Mat4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t.at(r, c) = at(c, r);
  return t;
}

Mat4 Mat4::inverse() const {
  // Gauss-Jordan elimination with partial pivoting on a row-major copy.
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = at(r, c);
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    // No usable pivot means the matrix is singular, and the identity is returned. The limit is
    // absolute, so a uniform scale of 1e-13 counts as singular too.
    if (std::fabs(a[pivot][col]) < 1e-12) return identity();
    if (pivot != col)
      for (int c = 0; c < 8; ++c) std::swap(a[col][c], a[pivot][c]);
    double inv = 1.0 / a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      // Saved first, because the loop below overwrites a[r][col] with zero.
      double f = a[r][col];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.at(r, c) = static_cast<float>(a[r][c + 4]);
  return out;
}

bool Mat4::operator==(const Mat4& o) const {
  // Exact comparison without tolerance; a NaN element makes a matrix unequal even to itself.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (m[c][r] != o.m[c][r]) return false;
  return true;
}

// ---- planes ----

Plane::Plane(Vec3 n, float d) {
  float length = n.magnitude();
  if (length > 1e-12f) {
    // Both parts are scaled alike to keep the same plane: normal (0, 2, 0) with 4 becomes (0, 1,
    // 0) with 2. A normal of almost no length leaves the members at their defaults.
    normal = n / length;
    distance = d / length;
  }
}

Plane::Plane(Vec3 n, Vec3 point) : normal(n.normalized()), distance(-Vec3::Dot(n.normalized(), point)) {}

Plane Plane::FromVec4(Vec4 v) { return Plane(v.xyz(), v.w); }

std::array<Plane, 6> FrustumPlanes(const Mat4& m) {
  // A point is kept when -w <= x, y, z <= w in clip space; each bound is a plane in world space.
  Vec4 x = m.getRow(0), y = m.getRow(1), z = m.getRow(2), w = m.getRow(3);
  // x >= -w rewritten as w + x >= 0 gives a plane's coefficients straight from the rows, with the
  // normal pointing inwards. The order is left, right, bottom, top, near, far.
  return {Plane::FromVec4(w + x), Plane::FromVec4(w - x), Plane::FromVec4(w + y),
          Plane::FromVec4(w - y), Plane::FromVec4(w + z), Plane::FromVec4(w - z)};
}

bool SphereInside(const std::array<Plane, 6>& planes, Vec3 centre, float radius) {
  // Rejects only a sphere wholly behind one plane, so one just outside a corner may still pass.
  // The radius compares as a length because the plane normals are unit.
  for (const Plane& p : planes)
    if (p.getDistanceToPoint(centre) < -radius) return false;
  return true;
}

}  // namespace bus
