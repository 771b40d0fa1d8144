// The engine's conventions: y up, z forward, left-handed; Euler angles roll z, then pitch x, then yaw y.
#include <gtest/gtest.h>

#include "platform/Math.h"

namespace bus {
namespace {

// The tolerance is absolute and per component, so it suits vectors of about unit size.
void expectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST(Math, EulerRotationsFollowTheEngineAxes) {
  struct Case {
    Vec3 euler;
    Vec3 in, out;
    const char* what;
  };
  // The last two cases pin the order. With pitch and yaw both 90, pitch first turns up into
  // forward and yaw then turns that to the right; yaw first would leave up alone and pitch would
  // end at forward.
  const Case cases[] = {
      {{0, 90, 0}, Vec3::forward(), Vec3::right(), "positive yaw turns forward to the right"},
      {{90, 0, 0}, Vec3::forward(), Vec3::down(), "positive pitch tips forward down"},
      {{0, 0, 90}, Vec3::right(), Vec3::up(), "positive roll lifts right up"},
      {{90, 90, 0}, Vec3::up(), Vec3::right(), "pitch before yaw"},
      {{0, 90, 90}, Vec3::right(), Vec3::up(), "roll before yaw: the rolled right is up, yaw keeps it"},
  };
  for (const auto& c : cases) expectNear(Quat::Euler(c.euler) * c.in, c.out, c.what);
}

TEST(Math, EulerAnglesRoundTrip) {
  const Vec3 angles[] = {{0, 0, 0}, {10, 20, 30}, {350, 180, 5}, {45, 270, 300}, {80, 10, 0}};
  for (Vec3 e : angles) {
    Quat q = Quat::Euler(e);
    // Compared as rotations, not as numbers, because one rotation has many triples: a yaw of 270
    // is the same turn as -90.
    Quat back = Quat::Euler(q.eulerAngles());
    EXPECT_LT(Quat::Angle(q, back), 1e-2f) << e.x << " " << e.y << " " << e.z;
  }
  expectNear(Quat::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, "plain angles come back as given");
}

TEST(Math, LookRotationAndAngles) {
  Quat q = Quat::LookRotation(Vec3::right());
  expectNear(q * Vec3::forward(), Vec3::right(), "forward becomes the look direction");
  expectNear(q * Vec3::up(), Vec3::up(), "up stays up");
  EXPECT_NEAR(Vec3::Angle(Vec3::forward(), Vec3::right()), 90, 1e-4);
  EXPECT_NEAR(Quat::Angle(Quat::identity(), Quat::Euler(0, 30, 0)), 30, 1e-3);
  // Here the look direction is parallel to the default up, which leaves the roll undefined, so
  // only forward is checked.
  expectNear(Quat::LookRotation(Vec3::up()) * Vec3::forward(), Vec3::up(), "looking straight up");
}

// Every heading round the compass and up and down, at lengths far from one: forward goes to the
// direction, right stays level, up stays on the sky's side; a tilted up gives a rolled look.
TEST(Math, LookRotationFacesEveryWayWithoutRoll) {
  // Straight back and its near neighbours are about half a turn, where the quaternion's w comes
  // close to zero. The nearly vertical direction is almost parallel to up, which leaves little to
  // build a sideways axis from.
  const Vec3 directions[] = {{0, 0, 1},    {0, 0, -1},      {1, 0, 0},        {-1, 0, 0},   {3, 4, -5},
                             {-3, -4, -5}, {-0.001f, 0, -1}, {0.001f, 0.5f, -1}, {250, -1, 3}, {0, -7, 0.01f},
                             {1e-3f, 0, 0}};
  for (Vec3 d : directions) {
    for (Vec3 up : {Vec3::up(), Vec3{0.3f, 1, 0.2f}.normalized()}) {
      Quat q = Quat::LookRotation(d, up);
      // The dot product with itself is the squared length, so this asks for a unit quaternion even
      // from a direction 250 long.
      EXPECT_NEAR(Quat::Dot(q, q), 1, 1e-6f) << d.x << " " << d.y << " " << d.z;
      expectNear(q * Vec3::forward(), d.normalized(), "forward becomes the look direction");
      EXPECT_NEAR(Vec3::Dot(q * Vec3::right(), up), 0, 1e-5f) << "no roll: " << d.x << " " << d.y << " " << d.z;
      // An upside-down result would also keep right level, so the sign of this product is what
      // rules it out.
      EXPECT_GT(Vec3::Dot(q * Vec3::up(), up), 0) << d.x << " " << d.y << " " << d.z;
    }
  }
  EXPECT_EQ(Quat::LookRotation(Vec3::zero()), Quat::identity()) << "no direction, no turn";
}

TEST(Math, RenormalizedMatchesNormalized) {
  // These run from slightly off unit length (squared length 1.0001) to twice the length and zero.
  // The zero quaternion must give finite numbers both ways, since a NaN fails EXPECT_NEAR.
  const Quat cases[] = {Quat::Euler(10, 20, 30), Quat{0.5f, 0.5f, 0.5f, 0.5001f}, Quat{0, 0, 0, 2},
                        Quat{0, 0, 0, 0}, Quat::Euler(80, 190, 5) * Quat::Euler(1, 2, 3)};
  for (Quat q : cases) {
    Quat a = q.renormalized(), b = q.normalized();
    EXPECT_NEAR(a.x, b.x, 1e-7f);
    EXPECT_NEAR(a.y, b.y, 1e-7f);
    EXPECT_NEAR(a.z, b.z, 1e-7f);
    EXPECT_NEAR(a.w, b.w, 1e-7f);
  }
}

TEST(Math, ScalarHelpers) {
  EXPECT_EQ(Lerp(0, 10, 2), 10) << "Lerp clamps";
  EXPECT_EQ(LerpUnclamped(0, 10, 2), 20);
  // 5 lies half a range before the start, so the raw answer of -0.5 is clamped to 0.
  EXPECT_EQ(InverseLerp(10, 20, 5), 0);
  EXPECT_EQ(InverseLerp(10, 20, 15), 0.5f);
  // Dividing by the width of this range would be a division by zero.
  EXPECT_EQ(InverseLerp(3, 3, 7), 0) << "an empty range";
  // The short way from 350 to 10 is +20, so halfway is 360, which Repeat wraps to 0. A plain Lerp
  // would give 180.
  EXPECT_NEAR(Repeat(LerpAngle(350, 10, 0.5f), 360), 0, 1e-4) << "the short way round";
  // The raw difference of 340 is more than half a turn, so it becomes 340 - 360 = -20.
  EXPECT_NEAR(DeltaAngle(10, 350), -20, 1e-4);
  // Ties go to the even neighbour: 1.5 and 2.5 both give 2, where std::round would take 2.5 to 3.
  const std::pair<float, float> halves[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {-0.5f, 0},
                                            {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
  for (auto [in, out] : halves) EXPECT_EQ(RoundHalfEven(in), out) << in;
  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
}

TEST(Math, MatricesActOnColumnVectorsAndInvert) {
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 2, 2});
  // Forward is scaled to (0, 0, 2), yawed to (2, 0, 0), then moved by (1, 2, 3).
  expectNear(m.multiplyPoint(Vec3::forward()), {3, 2, 3}, "scale, rotate, then translate");
  expectNear(m.multiplyVector(Vec3::forward()), {2, 0, 0}, "vectors ignore translation");
  Mat4 id = m * m.inverse();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.at(r, c), r == c ? 1 : 0, 1e-5);
  EXPECT_EQ(m.transpose().transpose(), m);
  Mat4 singular;
  // With this entry zeroed there is no inverse, and inverse() answers with the identity instead.
  singular.at(0, 0) = 0;
  EXPECT_EQ(singular.inverse(), Mat4::identity());
}

TEST(Math, MatricesTimesVec4TreatPointsAndDirectionsApart) {
  // Uneven scale and turns about all three axes keep swapped rows and columns from passing by
  // symmetry.
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 50, 20), {1, 2, 3});
  const Vec3 samples[] = {{0, 0, 0}, {1, -2, 5}, {-3, 0.5f, 2}};
  for (Vec3 v : samples) {
    Vec4 p = m * Vec4{v, 1};
    Vec4 d = m * Vec4{v, 0};
    expectNear(p.xyz(), m.multiplyPoint(v), "w = 1 is a point");
    EXPECT_FLOAT_EQ(p.w, 1);
    expectNear(d.xyz(), m.multiplyVector(v), "w = 0 is a direction");
    EXPECT_FLOAT_EQ(d.w, 0);
  }
  // Rows and columns as the column-vector convention has them.
  Mat4 t = Mat4::TRS({7, 8, 9}, Quat::identity(), Vec3::one());
  // The translation sits in the last column, so each of the first three rows ends with its own
  // part of it.
  EXPECT_EQ(t.getColumn(3), (Vec4{7, 8, 9, 1}));
  EXPECT_EQ(t.getRow(0), (Vec4{1, 0, 0, 7}));
  Mat4 r = Mat4::zero();
  r.setRow(1, {1, 2, 3, 4});
  EXPECT_EQ(r * Vec4(1, 1, 1, 1), (Vec4{0, 10, 0, 0}));
}

TEST(Math, PlanesKeepAUnitNormalAndMeasureSignedDistance) {
  // The normal is cut to unit length first; the distance is then minus its dot product with the
  // point, -(1 * 1) = -1. A point at height 4 therefore measures 4 - 1 = 3.
  Plane ground(Vec3{0, 2, 0}, Vec3{5, 1, 5});  // through y = 1, facing up
  EXPECT_EQ(ground.normal, Vec3::up());
  EXPECT_FLOAT_EQ(ground.distance, -1);
  EXPECT_FLOAT_EQ(ground.getDistanceToPoint({3, 4, -2}), 3);
  EXPECT_FALSE(ground.getSide({0, 0, 0}));
  expectNear(ground.closestPointOnPlane({3, 4, -2}), {3, 1, -2}, "dropped onto the plane");
  // All four numbers are divided by the normal's length, 4, giving (0, 0, -1, 2). Scaling the
  // normal alone would move the plane.
  Plane scaled = Plane::FromVec4({0, 0, -4, 8});  // -4z + 8 = 0: z = 2, facing -z
  expectNear(scaled.normal, Vec3::back(), "scaled to a unit normal");
  EXPECT_FLOAT_EQ(scaled.distance, 2);
  // With w = 1 the dot product adds the distance term: -5 + 2 = -3, behind the plane.
  EXPECT_FLOAT_EQ(Vec4::Dot(scaled.asVec4(), Vec4{Vec3{0, 0, 5}, 1}), -3) << "as a 4-vector it measures too";
  EXPECT_FLOAT_EQ(scaled.flipped().getDistanceToPoint({0, 0, 5}), 3);
}

TEST(Math, FrustumPlanesBoundWhatAProjectionKeeps) {
  // 90 degrees square, near 1, far 10, looking down -z as camera space does.
  auto planes = FrustumPlanes(Mat4::Perspective(90, 1, 1, 10));
  struct Case {
    Vec3 centre;
    float radius;
    bool inside;
    const char* what;
  };
  // At depth 5 the half-width is also 5, so 4.9 is in and 5.5 is out. From 5.5 the slanted side is
  // only 0.5 / sqrt(2), about 0.35, away, so a sphere of radius 1 reaches in.
  const Case cases[] = {
      {{0, 0, -5}, 0, true, "straight ahead"},
      {{4.9f, 0, -5}, 0, true, "just inside the side"},
      {{5.5f, 0, -5}, 0, false, "just outside the side"},
      {{5.5f, 0, -5}, 1, true, "a sphere reaching in"},
      {{0, 0, -0.5f}, 0, false, "before the near plane"},
      {{0, 0, -11}, 0, false, "beyond the far plane"},
      {{0, 0, 5}, 1, false, "behind"},
  };
  for (const auto& c : cases) EXPECT_EQ(SphereInside(planes, c.centre, c.radius), c.inside) << c.what;
}

}  // namespace
}  // namespace bus
