#pragma once
// ParticleSystem: puffs of smoke or dust. While playing it emits `rateOverTime` particles a second
// from its object, in a cone about the object's forward axis; Emit adds some at once. Particles
// live in the world: moving the emitter leaves the old ones where they were. Headless, the live
// particles are what would be drawn.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/SceneComponent.h"
#include "platform/assets/Material.h"

namespace bus {

template <class T>
class ClassBuilder;

class ParticleSystem : public SceneComponent {
 public:
  bool playOnAwake = true;
  /// Particles per second while playing.
  float rateOverTime = 10;
  /// Seconds of scaled time each particle lives.
  float startLifetime = 2;
  /// Metres per second.
  float startSpeed = 1;
  /// Metres across.
  float startSize = 1;
  Rgba startColor = Rgba::white();
  /// Half-angle of the emission cone, degrees.
  float coneAngle = 25;
  /// Times the world's gravity (9.81 m/s² down).
  float gravityModifier = 0;
  /// The oldest particles give way beyond this many.
  int maxParticles = 1000;
  std::shared_ptr<Material> material;

  struct Particle {
    Vec3 position;
    /// Metres per second.
    Vec3 velocity;
    float age = 0;
    float lifetime = 0;
    float size = 0;
  };

  void Play() { playing_ = true; }
  /// Stops emitting; the live particles run out their lives.
  void Stop() { playing_ = false; }
  /// Removes every live particle.
  void Clear() { particles_.clear(); }
  /// Emits `count` particles now, playing or not.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  void onBegin() override;
  void onFrame() override;

  static void describe(ClassBuilder<ParticleSystem>& c);

 private:
  float random01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float owed_ = 0;  // fractional particles carried to the next frame
  std::uint32_t seed_ = 0;
};

}  // namespace bus
