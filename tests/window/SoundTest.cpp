// Sound through SDL's audio device (the dummy driver here), and a controller's axes as the driving
// controls read them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SdlAudio.h"
#include "engine/window/Controller.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "support/TestScene.h"

namespace bus {
namespace {

using engine::Mixer;
using engine::MixShot;
using engine::MixSource;

constexpr int kRate = 8000;

// Every window test's sound goes to SDL's dummy device: the mixer runs, no speaker is needed.
const bool kDummyAudio = (setenv("SDL_AUDIODRIVER", "dummy", 0), true);

MixSource looping(std::string clip, float volume, float pitch) {
  MixSource s;
  s.id = 1;
  s.clip = std::move(clip);
  s.length = 2;
  s.playing = true;
  s.loop = true;
  s.volume = volume;
  s.pitch = pitch;
  return s;
}

MixShot shot(std::string clip, float length, float pan = 0) {
  MixShot s;
  s.clip = std::move(clip);
  s.length = length;
  s.pan = pan;
  return s;
}

/// Left and right interleaved.
std::vector<float> mix(Mixer& m, int frames) {
  std::vector<float> out(2 * static_cast<std::size_t>(frames));
  m.render(out.data(), frames);
  return out;
}

std::vector<float> channel(const std::vector<float>& stereo, int which) {
  std::vector<float> out;
  for (std::size_t i = static_cast<std::size_t>(which); i < stereo.size(); i += 2) out.push_back(stereo[i]);
  return out;
}

float rms(const std::vector<float>& v) {
  double sum = 0;
  for (float x : v) sum += static_cast<double>(x) * x;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(v.size())));
}

int zeroCrossings(const std::vector<float>& v) {
  int n = 0;
  for (std::size_t i = 1; i < v.size(); ++i) n += (v[i - 1] < 0) != (v[i] < 0);
  return n;
}

TEST(Mixer, TheSourcesVolumeAndPitchReachTheMix) {
  auto heard = [](float volume, float pitch) {
    Mixer m(kRate);
    m.submit({looping("Tone", volume, pitch)});
    return mix(m, kRate);
  };
  std::vector<float> full = heard(1, 1), half = heard(0.5f, 1), high = heard(1, 2);
  ASSERT_GT(rms(full), 0.1f);
  EXPECT_NEAR(rms(half) / rms(full), 0.5f, 0.02f);
  EXPECT_NEAR(static_cast<float>(zeroCrossings(high)) / static_cast<float>(zeroCrossings(full)), 2.0f, 0.05f);

  // The engine revs up while it plays: the same voice follows the new pitch and volume.
  Mixer m(kRate);
  m.submit({looping("EngineLoop", 0.5f, 1)});
  std::vector<float> idle = mix(m, kRate);
  m.submit({looping("EngineLoop", 1, 1.5f)});
  mix(m, kRate / 10);  // the gain glides over
  std::vector<float> revving = mix(m, kRate);
  EXPECT_EQ(m.voiceCount(), 1);
  EXPECT_GT(rms(revving), rms(idle) * 1.6f);
  EXPECT_GT(zeroCrossings(revving), zeroCrossings(idle) * 1.3);

  // Stopped, it is silent.
  MixSource stopped = looping("EngineLoop", 1, 1);
  stopped.playing = false;
  m.submit({stopped});
  mix(m, 64);
  EXPECT_EQ(rms(mix(m, kRate / 10)), 0.0f);
}

TEST(Mixer, PanPutsASoundBetweenTheEarsAndNeverMakesItLouder) {
  auto heard = [](float pan, bool asShot) {
    Mixer m(kRate);
    MixSource s = looping("Tone", 1, 1);
    s.pan = pan;
    if (asShot) {
      s.playing = false;
      s.shots = {shot("Tone", 2, pan)};
    }
    m.submit({s});
    std::vector<float> out = mix(m, kRate);
    return std::pair{rms(channel(out, 0)), rms(channel(out, 1))};
  };
  const auto [centreL, centreR] = heard(0, false);
  ASSERT_GT(centreL, 0.1f);
  EXPECT_FLOAT_EQ(centreL, centreR);
  struct Case {
    float pan;
    float left, right;  // of the centred level
  } cases[] = {{1, 0, 1}, {-1, 1, 0}, {0.5f, 0.5f, 1}, {-0.25f, 1, 0.75f}, {7, 0, 1}, {NAN, 1, 1}};
  for (const Case& c : cases)
    for (bool shot : {false, true}) {
      auto [l, r] = heard(c.pan, shot);
      EXPECT_NEAR(l / centreL, c.left, 0.01f) << c.pan << (shot ? " shot" : "");
      EXPECT_NEAR(r / centreR, c.right, 0.01f) << c.pan << (shot ? " shot" : "");
    }

  // A source that moves across glides there: no click, and it ends on the other side.
  Mixer m(kRate);
  MixSource s = looping("EngineLoop", 1, 1);
  s.pan = -1;
  m.submit({s});
  mix(m, kRate / 10);
  s.pan = 1;
  m.submit({s});
  std::vector<float> swing = mix(m, kRate / 100);
  EXPECT_GT(std::fabs(swing[0]) + 1e-6f, std::fabs(swing[1])) << "the first samples still lean left";
  std::vector<float> after = mix(m, kRate / 2);
  EXPECT_LT(rms(channel(after, 0)), 0.01f);
  EXPECT_GT(rms(channel(after, 1)), 0.1f);
}

TEST(Mixer, OneShotsQueueAndPlayToTheirEnd) {
  Mixer m(kRate);
  MixSource s;
  s.id = 7;
  s.shots = {shot("Horn", 0.5f), shot("Alarm", 0.25f)};
  m.submit({s});
  // A second frame's shot before the device took the first picture: none of them is lost.
  s.shots = {shot("Click", 0.25f)};
  m.submit({s});
  EXPECT_EQ(m.voiceCount(), 3);
  EXPECT_GT(rms(mix(m, kRate / 4 + 16)), 0.05f);
  EXPECT_EQ(m.voiceCount(), 1) << "the two short ones are over";
  mix(m, kRate / 4 + 16);
  EXPECT_EQ(m.voiceCount(), 0);
  EXPECT_EQ(rms(mix(m, 256)), 0.0f);
}

TEST(SourcePicture, PositionedSoundsArePannedAndFadedAroundTheListener) {
  // The ear at the origin facing +z (right is +x).
  test::TestScene t;
  Transform& ear = t.object("Ear").transform();
  struct Case {
    Vec3 at;
    float blend, minDistance, maxDistance;
    float gain, pan;
  } cases[] = {
      {{15, 0, 0}, 0, 5, 500, 1, 0},       // a flat sound is centred and whole wherever it is
      {{3, 0, 0}, 1, 5, 500, 1, 1},        // within the near distance: whole, on the right
      {{-15, 0, 0}, 1, 5, 500, 0.5f, -1},  // half at three times the near distance, on the left
      {{0, 0, 15}, 1, 5, 500, 0.5f, 0},    // straight ahead
      {{0, 0, -45}, 1, 5, 500, 0.2f, 0},   // behind
      {{15, 0, 0}, 0.5f, 5, 500, 0.75f, 0.5f},
      {{0, 0, 5000}, 1, 5, 500, 5 / 252.5f, 0},  // past the far distance it fades no more
      {{0, 0, 40}, 1, 10, 20, 10 / 15.0f, 0},
      {{0, 0, 40}, 1, 10, 2, 1, 0},     // a far distance inside the near one: no fall
      {{0, 0, 40}, 7, NAN, NAN, 1, 0},  // nonsense fields: clamped, nothing undefined
      {{0, 0, 0}, 1, 5, 500, 1, 0},     // at the ear
  };
  for (const Case& c : cases) {
    engine::Placement p = engine::placeSound(&ear, c.at, c.blend, c.minDistance, c.maxDistance);
    EXPECT_NEAR(p.gain, c.gain, 1e-4f) << c.at.x << " " << c.at.z << " blend " << c.blend;
    EXPECT_NEAR(p.pan, c.pan, 1e-4f) << c.at.x << " " << c.at.z << " blend " << c.blend;
    EXPECT_EQ(engine::placeSound(nullptr, c.at, c.blend, 5, 500).gain, 1.0f) << "no listener: whole";
  }
  ear.setRotation(Quat::Euler(0, 180, 0));
  EXPECT_NEAR(engine::placeSound(&ear, {10, 0, 0}, 1, 5, 500).pan, -1, 1e-4f) << "turned round";

  // In a scene: the listener is the camera on screen, here the chase camera after the orbit one
  // was switched off; a mirror drawing into a texture is no listener.
  GameObject& orbit = t.object("Orbit");
  orbit.setTag("MainCamera");
  orbit.addComponent<Camera>();
  GameObject& chase = t.object("Chase");
  chase.transform().setPosition({100, 0, 0});
  chase.addComponent<Camera>();
  GameObject& mirror = t.object("Mirror");
  mirror.addComponent<Camera>().targetTexture = std::make_shared<Texture>();
  mirror.transform().setPosition({-100, 0, 0});
  AudioSource& horn = t.object("Horn").addComponent<AudioSource>();
  horn.transform().setPosition({110, 0, 0});
  horn.clip = std::make_shared<AudioClip>(AudioClip{"Horn", 1});
  horn.spatialBlend = 1;
  horn.Play();
  t.step();
  EXPECT_EQ(engine::listenerCamera(t.scene()), chase.getComponent<Camera>());
  engine::SourcePicture picture;
  std::vector<MixSource> now = picture.take(t.scene());
  ASSERT_EQ(now.size(), 1u);
  EXPECT_NEAR(now[0].pan, 1, 1e-4f);
  EXPECT_NEAR(now[0].volume, 5 / 7.5f, 1e-4f);
  chase.getComponent<Camera>()->setEnabled(false);
  EXPECT_EQ(engine::listenerCamera(t.scene()), orbit.getComponent<Camera>());
  horn.PlayOneShot(horn.clip, 0.5f);
  now = picture.take(t.scene());
  ASSERT_EQ(now[0].shots.size(), 1u);
  EXPECT_NEAR(now[0].shots[0].pan, 1, 1e-4f);
  EXPECT_NEAR(now[0].shots[0].volume, 0.5f * 5 / 57.5f, 1e-4f) << "110 m from the orbit camera";
}

TEST(SdlAudio, TheScenesSourcesAreHeardOnTheDeviceAndEveryShotOfAFrameIsTaken) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TestScene t;
  auto clip = [](const char* name, float length) {
    return std::make_shared<AudioClip>(AudioClip{name, length});
  };
  GameObject& bus = t.object("Bus");
  AudioSource& engineSound = bus.addComponent<AudioSource>();
  engineSound.clip = clip("EngineLoop", 2);
  engineSound.loop = true;
  engineSound.Play();
  AudioSource& quiet = t.object("Radio").addComponent<AudioSource>();
  quiet.clip = clip("MenuMusic", 10);
  quiet.mute = true;
  quiet.Play();
  t.step();

  engine::SourcePicture picture;
  engineSound.PlayOneShot(clip("Horn", 1));
  engineSound.PlayOneShot(clip("Bell", 1), 0.5f);
  std::vector<MixSource> now = picture.take(t.scene());
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0].clip, "EngineLoop");
  ASSERT_EQ(now[0].shots.size(), 2u);
  EXPECT_EQ(now[0].shots[1].clip, "Bell");
  EXPECT_FLOAT_EQ(now[0].shots[1].volume, 0.5f);
  EXPECT_FALSE(now[0].restarted);
  EXPECT_EQ(now[1].volume, 0.0f) << "muted";
  engineSound.Play();
  EXPECT_TRUE(picture.take(t.scene())[0].restarted);

  engine::SdlAudio audio;
  ASSERT_TRUE(audio.hasDevice()) << SDL_GetError();
  audio.update(t.scene());
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (audio.buffersMixed() < 3 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(audio.buffersMixed(), 3) << "the device's thread pulls from the mixer";
  EXPECT_EQ(audio.mixer().voiceCount(), 2) << "the engine, and the radio's clip, muted";
}

TEST(SdlAudio, WithoutADeviceEverythingStaysSilentAndHarmless) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::Backends b;
  b.audio = std::make_unique<engine::SdlAudio>();
  auto* audio = static_cast<engine::SdlAudio*>(b.audio.get());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(audio->hasDevice());
  test::TestScene t(nullptr, {}, std::move(b));
  AudioSource& horn = t.object("Horn").addComponent<AudioSource>();
  horn.clip = std::make_shared<AudioClip>(AudioClip{"Horn", 1});
  horn.Play();
  horn.PlayOneShot(horn.clip);
  t.step(3);
  EXPECT_TRUE(horn.takeShots().empty()) << "taken, though nothing hears them";
  EXPECT_EQ(audio->mixer().voiceCount(), 0);
  audio->close();
  t.step();
}

TEST(Controller, TriggersArePedalsAndTheStickSteersAndTilts) {
  struct Case {
    engine::ControllerAxes axes;
    float vertical, horizontal;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0, 0},
      {{1500, -2000, 2000, 3000}, 0, 0},  // resting sticks and triggers are not quite at 0
      {{0, 0, 0, 32767}, 1, 0},           // gas
      {{0, 0, 32767, 0}, -1, 0},          // brake
      {{0, 0, 32767, 32767}, 0, 0},       // both: they cancel
      {{-32768, 0, 0, 0}, 0, -1},         // full left
      {{32767, 12000, 0, 0}, 0, 1},       // full right; the stick's up/down does not drive
  };
  for (const Case& c : cases) {
    engine::ControllerInput in = engine::mapController(c.axes);
    EXPECT_NEAR(in.vertical, c.vertical, 1e-4f) << c.axes.leftTrigger << " " << c.axes.rightTrigger;
    EXPECT_NEAR(in.horizontal, c.horizontal, 1e-4f) << c.axes.leftX;
    EXPECT_EQ(in.acceleration.x, in.horizontal);
    EXPECT_EQ(in.acceleration.z, -1.0f);
  }
  float halfway = engine::mapController({16384, 0, 0, 16384}).horizontal;
  EXPECT_GT(halfway, 0.3f);
  EXPECT_LT(halfway, 0.5f) << "the dead zone is cut away, the rest stretched";
}

}  // namespace
}  // namespace bus
