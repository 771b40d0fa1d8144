#pragma once
// Value types and scalar helpers with the engine's conventions: y up, z forward, left-handed;
// Euler angles in degrees, applied roll about z, then pitch about x, then yaw about y.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace bus {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// ---- scalars ----

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b, clamped to 0 … 1; 0 when a equals b.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
/// v wrapped into [0, length).
inline float Repeat(float v, float length) {
  return Clamp(v - std::floor(v / length) * length, 0.0f, length);
}
inline float PingPong(float v, float length) {
  v = Repeat(v, length * 2.0f);
  return length - std::fabs(v - length);
}
/// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}
/// Interpolates angles in degrees the short way round.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
/// Equal within a few units in the last place, scaled to the operands.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) <
         std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8.0f);
}
/// Rounds to the nearest integer, halves to the even neighbour.
inline float RoundHalfEven(float v) { return v - std::remainder(v, 1.0f); }
inline int RoundToIntHalfEven(float v) { return static_cast<int>(RoundHalfEven(v)); }
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// ---- vectors ----

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  constexpr bool operator==(const Vec2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec3&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vec3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
  }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
  /// Unsigned angle between two directions, in degrees.
  static float Angle(Vec3 a, Vec3 b);
  static Vec3 Project(Vec3 v, Vec3 onNormal);
  static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  /// A point (w = 1) or a direction (w = 0).
  constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr Vec3 xyz() const { return {x, y, z}; }
  constexpr Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vec4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr Vec4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  constexpr bool operator==(const Vec4&) const = default;
  constexpr float operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
  float magnitude() const { return std::sqrt(Dot(*this, *this)); }
  static constexpr float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};
constexpr Vec4 operator*(float s, Vec4 v) { return v * s; }

/// The plane of points p with Dot(normal, p) + distance = 0; `normal` is a unit vector. As a Vec4
/// it is (normal, distance), so Vec4::Dot(plane, (p, 1)) is p's signed distance.
struct Plane {
  Vec3 normal{0, 1, 0};
  float distance = 0;
  constexpr Plane() = default;
  /// Normalises `n`.
  Plane(Vec3 n, float d);
  /// Through `point`, facing `n`.
  Plane(Vec3 n, Vec3 point);
  /// From a 4-vector (a, b, c, d), scaled so that (a, b, c) has unit length.
  static Plane FromVec4(Vec4 v);
  constexpr Vec4 asVec4() const { return {normal, distance}; }
  constexpr float getDistanceToPoint(Vec3 p) const { return Vec3::Dot(normal, p) + distance; }
  /// True on the side the normal points to.
  constexpr bool getSide(Vec3 p) const { return getDistanceToPoint(p) > 0; }
  constexpr Vec3 closestPointOnPlane(Vec3 p) const { return p - normal * getDistanceToPoint(p); }
  constexpr Plane flipped() const {
    Plane f;
    f.normal = -normal;
    f.distance = -distance;
    return f;
  }
};

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Rgba() = default;
  constexpr Rgba(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Rgba white() { return {1, 1, 1, 1}; }
  static constexpr Rgba black() { return {0, 0, 0, 1}; }
  static constexpr Rgba clear() { return {0, 0, 0, 0}; }
  constexpr Rgba operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Rgba operator+(Rgba o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr bool operator==(const Rgba&) const = default;
  static Rgba Lerp(Rgba x, Rgba y, float t) {
    t = Clamp01(t);
    return {LerpUnclamped(x.r, y.r, t), LerpUnclamped(x.g, y.g, t), LerpUnclamped(x.b, y.b, t),
            LerpUnclamped(x.a, y.a, t)};
  }
};

// ---- rotations ----

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {0, 0, 0, 1}; }

  /// Roll about z, then pitch about x, then yaw about y; degrees.
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quat AngleAxis(float deg, Vec3 axis);
  /// Rotation whose forward is `forward` and whose up is as close to `up` as it can be.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up()) {
    // Inline for the world's up, which every street lamp's flare turns by each lit frame: a call
    // hands the rotation back through memory, which cost as much as working it out.
    const float ff = forward.sqrMagnitude();
    if (!(ff > 1e-10f)) return identity();
    const Vec3 r0 = Vec3::Cross(up, forward);
    const float rr = r0.sqrMagnitude();
    if (rr < 1e-12f * ff || !(up == Vec3::up())) return LookRotationAnyUp(forward, ff, r0, rr);
    // Yaw, then pitch, from half-angle quaternions that need no normalising on their own: the
    // yaw's (0, sin, 0, 1 + cos) scaled by the horizontal length h, the pitch's likewise by the
    // length l; their product is normalised once, by the product of their lengths, which is worked
    // out beside it rather than after it. Facing backwards the yaw's is taken as
    // (0, 1 - cos, 0, sin), the same turn, which cancels nothing.
    const float h = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    const float l = std::sqrt(ff);
    const Quat yaw =
        forward.z >= 0.0f ? Quat{0, forward.x, 0, h + forward.z} : Quat{0, h - forward.z, 0, forward.x};
    const Quat pitch{-forward.y, 0, 0, l + h};
    const Quat q = yaw * pitch;
    const float k = 1.0f / std::sqrt(Dot(yaw, yaw) * Dot(pitch, pitch));
    return {q.x * k, q.y * k, q.z * k, q.w * k};
  }
  static Quat FromToRotation(Vec3 from, Vec3 to);
  static Quat Slerp(Quat a, Quat b, float t);
  static Quat Lerp(Quat a, Quat b, float t);
  static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
  /// Unsigned angle between two rotations, in degrees.
  static float Angle(Quat a, Quat b);
  static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  /// Euler angles in degrees, each in [0, 360), such that Euler(eulerAngles()) gives this rotation.
  Vec3 eulerAngles() const;
  constexpr Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
  /// For a rotation unit but for rounding: as normalized(), to within the last place, and cheaper.
  Quat renormalized() const {
    const float d = Dot(*this, *this);
    // One step of Newton's iteration from 1 gives 1 / sqrt(d) to within half a float's last place.
    if (std::fabs(d - 1.0f) >= 0x1p-12f) return normalized();
    const float k = 1.5f - 0.5f * d;
    return {x * k, y * k, z * k, w * k};
  }
  // Always inline: a call passes a rotation through memory, which on the poses walked every frame
  // cost more than the arithmetic.
  [[gnu::always_inline]] constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  [[gnu::always_inline]] constexpr Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  constexpr bool operator==(const Quat&) const = default;

 private:
  /// LookRotation for any other up, and for an up along `forward`; `r0` is up × forward, `ff` and
  /// `rr` their squared lengths.
  static Quat LookRotationAnyUp(Vec3 forward, float ff, Vec3 r0, float rr);
};

// ---- matrices: column vectors, m[column][row] ----

struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Mat4 identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Mat4 Orthographic(float halfHeight, float aspect, float zNear, float zFar);
  float& at(int row, int col) { return m[col][row]; }
  float at(int row, int col) const { return m[col][row]; }
  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(Vec4 v) const;
  /// With the perspective divide when w is neither 0 nor 1.
  Vec3 multiplyPoint(Vec3 p) const;
  /// Without the divide: for affine matrices, faster and exact.
  Vec3 multiplyPoint3x4(Vec3 p) const;
  Vec3 multiplyVector(Vec3 v) const;
  Mat4 transpose() const;
  /// The inverse; the identity when the matrix is singular.
  Mat4 inverse() const;
  bool operator==(const Mat4&) const;
  Vec4 getRow(int row) const { return {at(row, 0), at(row, 1), at(row, 2), at(row, 3)}; }
  void setRow(int row, Vec4 v) { at(row, 0) = v.x, at(row, 1) = v.y, at(row, 2) = v.z, at(row, 3) = v.w; }
  Vec4 getColumn(int col) const { return {m[col][0], m[col][1], m[col][2], m[col][3]}; }
  void setColumn(int col, Vec4 v) { m[col][0] = v.x, m[col][1] = v.y, m[col][2] = v.z, m[col][3] = v.w; }
  static Mat4 zero();
  static Mat4 Scale(Vec3 s) { return TRS({}, Quat::identity(), s); }
};

/// The six planes bounding what `clipFromWorld` (projection × view) keeps, facing inwards, in the
/// order left, right, bottom, top, near, far. Works for oblique projections as for plain ones.
std::array<Plane, 6> FrustumPlanes(const Mat4& clipFromWorld);
/// Whether a sphere lies at least partly inside the planes.
bool SphereInside(const std::array<Plane, 6>& planes, Vec3 centre, float radius);

}  // namespace bus
