#include "engine/audio/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/MainCamera.h"

namespace bus::engine {

Camera* listenerCamera(const Scene& scene) {
  // The camera the player sees: of those drawing to the screen, the last drawn (highest depth,
  // then scene order, as the renderers draw them).
  Camera* seen = nullptr;
  for (Camera* c : scene.findObjectsOfType<Camera>())
    if (!c->targetTexture && (!seen || c->depth >= seen->depth)) seen = c;
  return seen ? seen : findMainCamera(scene);
}

Placement placeSound(const Transform* ear, Vec3 at, float spatialBlend, float minDistance,
                     float maxDistance) {
  float blend = std::isnan(spatialBlend) ? 0.0f : std::clamp(spatialBlend, 0.0f, 1.0f);
  if (!ear || blend == 0) return {};
  Vec3 offset = at - ear->position();
  float distance = offset.magnitude();
  if (!std::isfinite(distance)) return {};
  // Full volume within the near distance, then an inverse fall (half at three times the near
  // distance), held from the far distance on.
  float near = std::isfinite(minDistance) ? std::max(0.01f, minDistance) : 5.0f;
  float far = std::isfinite(maxDistance) ? std::max(near, maxDistance) : near;
  float d = std::clamp(distance, near, far);
  float falloff = near / (near + 0.5f * (d - near));
  // Left and right as the listener faces: its own right axis.
  float side = distance > 1e-4f ? Vec3::Dot(offset, ear->right()) / distance : 0.0f;
  return {(1 - blend) + blend * falloff, blend * std::clamp(side, -1.0f, 1.0f)};
}

std::vector<MixSource> SourcePicture::take(Scene& scene) {
  std::vector<MixSource> out;
  const Camera* camera = listenerCamera(scene);
  const Transform* ear = camera ? &camera->transform() : nullptr;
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
      s.kind = a->clip->kind;
      s.sound = a->clip->recording;
    }
    s.loop = a->loop;
    s.pitch = a->pitch;
    Placement place =
        placeSound(ear, a->transform().position(), a->spatialBlend, a->minDistance, a->maxDistance);
    float volume = a->mute || std::isnan(a->volume) ? 0.0f : std::clamp(a->volume, 0.0f, 1.0f) * place.gain;
    s.volume = volume;
    s.pan = place.pan;
    for (AudioSource::Shot& shot : shots)
      if (shot.clip)
        s.shots.push_back({shot.clip->name, shot.clip->length, volume * std::max(0.0f, shot.volumeScale),
                           a->pitch, place.pan, shot.clip->kind, shot.clip->recording});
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
  want.channels = 2;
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
  audio->mixer_.render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
  audio->buffers_.fetch_add(1);
}

}  // namespace bus::engine
