// Each shipped scene's sounds rendered offline, as the window's mixer hears them through the
// camera on screen, and measured: the engine is what a player hears over the town, at idle and
// on the gas, and nothing that plays on and on by itself is louder than it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/Measure.h"
#include "body/animvehicle.h"
#include "driving/InputSystem.h"
#include "engine/audio/ClipSound.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SdlAudio.h"
#include "engine/physics/BulletPhysics.h"
#include "platform/audio/AudioSource.h"
#include "state/StoredKeys.h"
#include "support/TestScene.h"

namespace bus {
namespace {

constexpr int kRate = 44100;
/// Headless frames are 1/60 s.
constexpr int kFrameSamples = kRate / 60;

/// One source's sound as heard, left and right apart, from the first frame of the recording.
struct Track {
  std::string clip;
  std::string kind;
  bool loop = false;
  std::unique_ptr<engine::Mixer> mixer = std::make_unique<engine::Mixer>(kRate);
  std::vector<float> left, right;
};

/// The audio backend of a test: every source mixed on its own, frame by frame.
class Recorder final : public engine::AudioBackend {
 public:
  bool recording = false;
  std::map<std::uintptr_t, Track> tracks;
  std::size_t frames = 0;

  void update(Scene& scene) override {
    std::vector<engine::MixSource> sources = picture_.take(scene);
    if (!recording) return;
    std::map<std::uintptr_t, std::vector<engine::MixSource>> now;
    for (engine::MixSource& s : sources) {
      Track& t = tracks[s.id];
      if (t.left.empty()) {
        t.left.assign(frames * kFrameSamples, 0.0f);
        t.right = t.left;
      }
      if (!s.clip.empty()) {
        t.clip = s.clip;
        t.kind = engine::soundKindOf(s.clip, s.kind).name;
      }
      t.loop = t.loop || (s.loop && s.playing);
      now[s.id].push_back(std::move(s));
    }
    std::vector<float> mixed(2 * kFrameSamples);
    for (auto& [id, t] : tracks) {
      t.mixer->submit(std::move(now[id]));
      t.mixer->render(mixed.data(), kFrameSamples);
      for (int i = 0; i < kFrameSamples; ++i) {
        t.left.push_back(mixed[2 * i]);
        t.right.push_back(mixed[2 * i + 1]);
      }
    }
    ++frames;
  }

 private:
  engine::SourcePicture picture_;
};

/// Loudness of both ears together, in dB of full scale (K-weighted), over samples [from, to).
double heard(const Track& t, std::size_t from, std::size_t to) {
  to = std::min(to, t.left.size());
  if (from >= to) return -240;
  std::vector<float> l(t.left.begin() + static_cast<std::ptrdiff_t>(from), t.left.begin() + static_cast<std::ptrdiff_t>(to));
  std::vector<float> r(t.right.begin() + static_cast<std::ptrdiff_t>(from), t.right.begin() + static_cast<std::ptrdiff_t>(to));
  return 10 * std::log10(std::pow(10.0, test::loudness(l, kRate) / 10) + std::pow(10.0, test::loudness(r, kRate) / 10));
}

struct Scenes : ::testing::TestWithParam<std::string> {};

TEST_P(Scenes, TheEngineIsHeardOverEverySteadySound) {
  auto recorder = std::make_unique<Recorder>();
  Recorder& rec = *recorder;
  engine::Backends backends;
  backends.audio = std::move(recorder);
  test::TestScene t(nullptr, {}, std::move(backends));
  // As a player has it: the ambient sound on.
  t.store().setInt(keys::AmbientSound, keys::kYes);
  t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
  ASSERT_TRUE(t.runtime().loadSceneNow(GetParam()));
  // The chase camera reloads the driving scenes at the end of their first frame.
  t.step(3);
  for (animvehicle* cabin : t.scene().findObjectsOfType<animvehicle>()) cabin->engineonoff();
  rec.recording = true;
  auto until = [&](double seconds) {
    while (static_cast<double>(rec.frames * kFrameSamples) < seconds * kRate) t.step();
  };
  // At idle, whatever else loops here plays as well (a parked car's alarm); the player's own horn
  // is meant to be heard over the engine.
  until(0.25);
  for (AudioSource* a : t.scene().findObjectsOfType<AudioSource>())
    if (a->loop && a->clip && !a->isPlaying() && std::string(engine::soundKindOf(a->clip->name, a->clip->kind).name) != "horn")
      a->Play();
  until(1.5);
  // Backing up, the beeper on; then off the brake and up through the first gears.
  InputSystem* controls = t.scene().findObjectOfType<InputSystem>();
  const bool driving = controls && t.scene().find("Canvas/Controls/Gas");
  if (driving) {
    controls->ToggleReversing();
    t.hold("Canvas/Controls/Gas", true);
  }
  until(3.5);
  if (driving) controls->ToggleReversing();
  until(12);

  // A made engine at full volume, as a driver hears it in the cabin: the yardstick where no bus runs.
  const Track* engine = nullptr;
  for (const auto& [id, track] : rec.tracks)
    if (track.kind == "engine" && track.loop && (!engine || heard(track, 0, SIZE_MAX) > heard(*engine, 0, SIZE_MAX)))
      engine = &track;
  auto made = engine::makeClipSound("engine", "", 2, kRate);
  const double cabin = test::loudness(made->data, kRate) + 3;  // both ears

  const std::size_t window = kRate / 2;
  std::printf("%s, %s (dB of full scale, K-weighted, per half second):\n", GetParam().c_str(),
              engine ? "the bus's engine running" : "no engine");
  std::printf("  %-25s %6.1f\n", "an engine in the cabin", cabin);
  for (const auto& [id, track] : rec.tracks) {
    std::printf("  %-10s %-9s %s", track.clip.c_str(), track.kind.c_str(), track.loop ? "loop " : "     ");
    for (std::size_t at = 0; at + window <= track.left.size(); at += window) std::printf(" %6.1f", heard(track, at, at + window));
    std::printf("\n");
  }

  for (const auto& [id, track] : rec.tracks) {
    if (&track == engine || !track.loop) continue;
    SCOPED_TRACE(track.clip);
    for (std::size_t at = 0; at + window <= track.left.size(); at += window) {
      double level = heard(track, at, at + window);
      if (engine) {
        // Under the engine at idle and on the gas alike, the ambience clearly so.
        double margin = track.kind == "ambience" ? 3 : 0;
        EXPECT_LT(level, heard(*engine, at, at + window) - margin) << "at " << static_cast<double>(at) / kRate << " s";
      } else {
        EXPECT_LT(level, cabin - 6) << "at " << static_cast<double>(at) / kRate << " s";
      }
    }
  }
  if (driving) {
    ASSERT_TRUE(engine) << "the bus's engine plays in a driving scene";
    EXPECT_GT(heard(*engine, 0, SIZE_MAX), cabin - 20) << "and is heard";
  }
}

std::vector<std::string> shippedScenes() {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes"))
    if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, Scenes, ::testing::ValuesIn(shippedScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace bus
