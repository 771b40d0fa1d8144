/*
 * Simulates particles: each frame ages, moves and removes them, then emits new ones at the set
 * rate. They live in one list, oldest first, which Emit keeps within maxParticles. onFrame gathers
 * fractions of a particle in owed_ until whole ones are due and passes those to Emit, which also
 * works on its own as a burst.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace bus {

void ParticleSystem::describe(ClassBuilder<ParticleSystem>& c) {
  c.field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("rateOverTime", &ParticleSystem::rateOverTime)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("coneAngle", &ParticleSystem::coneAngle)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("material", &ParticleSystem::material)
      .op("Play", &ParticleSystem::Play)
      .op("Stop", &ParticleSystem::Stop)
      .op("Clear", &ParticleSystem::Clear)
      .op("Emit", &ParticleSystem::Emit);
}

float ParticleSystem::random01() {
  // Seeded by the instance id, so that a run repeats exactly in any process.
  if (seed_ == 0) seed_ = 0x9E3779B9u ^ static_cast<std::uint32_t>(instanceId());
  // A xorshift step: a nonzero state never turns into zero, so the seeding above is not repeated.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // The upper 24 bits fit a float exactly, which keeps the result from 0 up to but not including
  // 1.
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
  if (count <= 0 || maxParticles <= 0) return;
  // Without this cap the erase below could run past the end of the list.
  count = std::min(count, maxParticles);
  std::size_t room = static_cast<std::size_t>(maxParticles);
  // Drops the oldest to make room: with a maximum of 100, 95 alive and 10 asked for, the first 5
  // go.
  if (particles_.size() + static_cast<std::size_t>(count) > room)
    particles_.erase(particles_.begin(),
                     particles_.begin() + static_cast<std::ptrdiff_t>(particles_.size() + count - room));
  Transform& t = transform();
  Vec3 origin = t.position();
  Quat facing = t.rotation();
  for (int i = 0; i < count; ++i) {
    // A direction within the cone: tilted off forward by up to coneAngle, turned any way round it.
    float tilt = coneAngle * std::sqrt(random01());
    float spin = 360.0f * random01();
    Vec3 dir = facing * (Quat::AngleAxis(spin, Vec3::forward()) *
                         (Quat::AngleAxis(tilt, Vec3::right()) * Vec3::forward()));
    particles_.push_back({origin, dir * startSpeed, 0, startLifetime, startSize});
  }
}

void ParticleSystem::onBegin() {
  if (playOnAwake) Play();
}

void ParticleSystem::onFrame() {
  float dt = time().deltaTime;
  Vec3 fall = Vec3::down() * (9.81f * gravityModifier * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += fall;
    p.position += p.velocity * dt;
  }
  // Survivors keep their order, which Emit relies on to find the oldest at the front.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  // Written as a negation so that a NaN rate stops here too. Clearing owed_ keeps a leftover
  // fraction from carrying into the next start.
  if (!playing_ || !(rateOverTime > 0)) {
    owed_ = 0;
    return;
  }
  // At 10 a second and a frame of 0.25 s this adds 2.5: two are emitted and 0.5 waits for later
  // frames.
  owed_ += rateOverTime * dt;
  // More than fit would only push out what was just let go.
  float due = std::min(std::floor(owed_), static_cast<float>(std::max(maxParticles, 0)));
  // When the maximum has cut `due`, the backlog is dropped: 250 owed with room for 100 leaves 1,
  // not 150.
  owed_ = std::min(owed_ - due, 1.0f);
  Emit(static_cast<int>(due));
}

}  // namespace bus
