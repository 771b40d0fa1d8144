#pragma once
// Sound through SDL's audio device: each frame the scene's sources go to the mixer as a picture,
// and SDL's audio thread mixes from it. Without a device everything stays silent and nothing fails.

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Backends.h"
#include "engine/audio/Mixer.h"
#include "platform/Math.h"

namespace bus {
class Camera;
class Transform;
}  // namespace bus

namespace bus::engine {

/// What the listener hears of a sound by its place: a gain, and -1 … 1 from left to right.
struct Placement {
  float gain = 1;
  float pan = 0;
};

/// The listener: the camera whose picture fills the screen (or the main camera).
Camera* listenerCamera(const Scene& scene);
/// A sound at `at` as heard at `ear`, as far as it is positioned (spatialBlend); without an ear it
/// is centred at full volume.
Placement placeSound(const Transform* ear, Vec3 at, float spatialBlend, float minDistance, float maxDistance);

/// The scene's playing sources as the mixer takes them; remembers each source's starts, so that a
/// new Play is told from a clip that goes on.
class SourcePicture {
 public:
  std::vector<MixSource> take(Scene& scene);

 private:
  std::unordered_map<std::uintptr_t, int> starts_;
};

class SdlAudio final : public AudioBackend {
 public:
  static constexpr int kRate = 44100;
  /// Opens the default device; without one (or without an audio driver) the sound stays off.
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void update(Scene& scene) override;
  bool hasDevice() const { return device_ != 0; }
  /// Lets the device go, before SDL itself does.
  void close();
  /// How many buffers the device has asked for, for tests.
  long buffersMixed() const { return buffers_.load(); }
  Mixer& mixer() { return mixer_; }

 private:
  static void fill(void* self, std::uint8_t* stream, int bytes);

  Mixer mixer_{kRate};
  SourcePicture picture_;
  std::uint32_t device_ = 0;
  bool subsystem_ = false;
  std::atomic<long> buffers_{0};
};

}  // namespace bus::engine
