#include "engine/audio/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/MainCamera.h"

namespace bus::engine {

std::vector<MixSource> SourcePicture::take(Scene& scene) {
  std::vector<MixSource> out;
  const Camera* ear = findMainCamera(scene);
  Vec3 listener = ear ? ear->transform().position() : Vec3{};
  std::unordered_map<std::uintptr_t, int> starts;
  for (AudioSource* a : scene.findObjectsOfType<AudioSource>()) {
    MixSource s;
    s.id = reinterpret_cast<std::uintptr_t>(a);
    std::vector<AudioSource::Shot> shots = a->takeShots();
    // Every start but the shots is a Play: the clip begins again.
    auto seen = starts_.find(s.id);
    int before = seen != starts_.end() ? seen->second : a->playCount() - static_cast<int>(shots.size());
    s.restarted = a->playCount() - before > static_cast<int>(shots.size());
    starts[s.id] = a->playCount();
    s.playing = a->isPlaying() && a->clip;
    if (a->clip) {
      s.clip = a->clip->name;
      s.length = a->clip->length;
    }
    s.loop = a->loop;
    s.pitch = a->pitch;
    // Full volume within a few metres, then falling with the distance, as far as the source is 3D.
    float blend = std::clamp(a->spatialBlend, 0.0f, 1.0f);
    float distance = ear && blend > 0 ? Vec3::Distance(a->transform().position(), listener) : 0.0f;
    float falloff = 1.0f / (1.0f + 0.1f * std::max(0.0f, distance - 5.0f));
    float volume = a->mute ? 0.0f : std::clamp(a->volume, 0.0f, 1.0f) * ((1 - blend) + blend * falloff);
    s.volume = volume;
    for (AudioSource::Shot& shot : shots)
      if (shot.clip)
        s.shots.push_back(
            {shot.clip->name, shot.clip->length, volume * std::max(0.0f, shot.volumeScale), a->pitch});
    if (s.playing || !s.shots.empty() || s.restarted) out.push_back(std::move(s));
  }
  starts_ = std::move(starts);
  return out;
}

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SdlAudio::fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() { close(); }

void SdlAudio::close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void SdlAudio::update(Scene& scene) {
  // Taken even when nothing hears them, so that the sources' shots do not wait.
  std::vector<MixSource> sources = picture_.take(scene);
  if (device_ != 0) mixer_.submit(std::move(sources));
}

void SdlAudio::fill(void* self, std::uint8_t* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  audio->mixer_.render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
  audio->buffers_.fetch_add(1);
}

}  // namespace bus::engine
