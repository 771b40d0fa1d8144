// Trails and particles: the plain state the backends draw.
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestScene.h"

namespace bus {
namespace {

TEST(TrailRenderer, AddsPointsAsItsObjectMovesAndDropsThemWhenOld) {
  test::TestScene t;  // 60 frames a second
  GameObject& mark = t.object("skid");
  auto& trail = mark.addComponent<TrailRenderer>();
  trail.time = 0.5f;
  trail.minVertexDistance = 0.5f;
  t.step();
  EXPECT_EQ(trail.positionCount(), 1) << "the first point is where it starts";
  mark.transform().setPosition({0.2f, 0, 0});
  // Moved 0.2 from the last point, which is short of the 0.5 needed.
  t.step();
  EXPECT_EQ(trail.positionCount(), 1) << "not far enough for a new point";
  mark.transform().setPosition({1, 0, 0});
  t.step();
  ASSERT_EQ(trail.positionCount(), 2);
  EXPECT_EQ(trail.points()[1].position, (Vec3{1, 0, 0}));
  EXPECT_FLOAT_EQ(trail.widthAt(1), trail.startWidth) << "the newest point is full width";

  trail.emitting = false;
  mark.transform().setPosition({5, 0, 0});
  // The second point came on the step just before, so it is now 15 frames or 0.25 s old, half of
  // its 0.5 s.
  t.step(15);
  EXPECT_EQ(trail.positionCount(), 2) << "no new points while not emitting";
  EXPECT_NEAR(trail.widthAt(1), 0.5f * trail.startWidth, 0.01f) << "half its time gone, half its width";
  // The first point is now 31 frames old, past the limit of 30, while the second is at 29; two
  // more steps take that one over as well.
  t.step(14);
  EXPECT_EQ(trail.positionCount(), 1) << "the oldest has faded";
  t.step(2);
  EXPECT_EQ(trail.positionCount(), 0);

  trail.emitting = true;
  // The trail has just run empty, so a step with emitting on comes first to give Clear() something
  // to remove.
  t.step();
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0);
}

TEST(ParticleSystem, EmitsAtItsRateLeavesParticlesInTheWorldAndStops) {
  engine::RuntimeOptions eighths;
  eighths.frameSeconds = 0.125f;  // exact in binary, so the rate adds up exactly
  test::TestScene t(nullptr, eighths);
  GameObject& exhaust = t.object("Smoke");
  auto& smoke = exhaust.addComponent<ParticleSystem>();
  smoke.rateOverTime = 4;  // half a particle a frame
  // Longer than the 3.75 s of the first run, so no particle expires before the count: 30 frames at
  // half a particle each make 15.
  smoke.startLifetime = 10;
  smoke.startSpeed = 2;
  // With no spread the velocity lies exactly along forward, which lets the test predict z: 2 * 3.5
  // s = 7.
  smoke.coneAngle = 0;
  t.step(30);
  EXPECT_EQ(smoke.particleCount(), 15);
  EXPECT_TRUE(smoke.isPlaying()) << "plays on awake";
  Vec3 first = smoke.particles().front().position;
  EXPECT_FLOAT_EQ(first.z, 2 * 28 * 0.125f) << "let go on frame 2, it has flown 28 frames along forward";
  // The move is along x and the flight along z, so any dragging of live particles would show in x.
  exhaust.transform().setPosition({100, 0, 0});
  t.step();
  EXPECT_NEAR(smoke.particles().front().position.x, 0, 1e-5) << "particles stay where they were let go";

  smoke.Stop();
  // 80 frames of 0.125 s are 10 s, a full lifetime, so even the particle let go last has run out.
  t.step(80);
  EXPECT_EQ(smoke.particleCount(), 0) << "stopped: the live ones run out";
  smoke.Emit(5);
  EXPECT_EQ(smoke.particleCount(), 5) << "a burst works while stopped";
  smoke.maxParticles = 7;
  // Five and five would be ten; the cap of 7 pushes out three.
  smoke.Emit(5);
  EXPECT_EQ(smoke.particleCount(), 7) << "the oldest give way";
  smoke.Emit(-3);
  smoke.Clear();
  EXPECT_EQ(smoke.particleCount(), 0);
}

TEST(ParticleSystem, SpreadsWithinItsConeTheSameWayEveryRun) {
  // Each run builds its own scene, so equal results mean the spread does not depend on what an
  // earlier scene drew.
  auto run = [] {
    test::TestScene t;
    auto& smoke = t.object("Smoke").addComponent<ParticleSystem>();
    // Set before the first step, so the 50 from Emit() are the only particles.
    smoke.playOnAwake = false;
    smoke.coneAngle = 30;
    t.step();
    smoke.Emit(50);
    return smoke.particles();
  };
  auto a = run(), b = run();
  ASSERT_EQ(a.size(), 50u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].velocity, b[i].velocity);
    EXPECT_LE(Vec3::Angle(a[i].velocity, Vec3::forward()), 30.01f);
  }
  // Without this, particles that all flew the same way would pass the checks above.
  EXPECT_NE(a[0].velocity, a[1].velocity);
}

}  // namespace
}  // namespace bus
