// Clips with recordings in the game's sound folder: WAV and Ogg Vorbis files decoded once and
// played at their own rate and length, and a bad or missing file falling back to the made sound
// with one line in the log.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "audio/Measure.h"
#include "engine/audio/ClipSound.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundFiles.h"
#include "engine/audio/SdlAudio.h"
#include "platform/ReflectJson.h"
#include "platform/audio/AudioSource.h"
#include "support/TempDir.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// Sound files are put into a temporary folder's `sounds` directory, a scene with one source per
// clip is loaded from JSON, and the clips, the log and the mixed samples are then compared with
// values worked out from those files. The files must exist before the load, because recordings and
// warnings are checked straight after it. `scene` names each object after its clip, which lets
// `clipOf` and `heard` find it by the same string. The last test writes no files and checks which
// clip entries a scene may contain.
constexpr int kMixRate = 44100;
constexpr double kPi = 3.141592653589793;

// Low byte first whatever the host's byte order, as WAV requires; `put32` keeps that order by
// writing its low half first.
void put16(std::string& s, std::uint16_t v) { s.append({static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}); }
void put32(std::string& s, std::uint32_t v) {
  put16(s, static_cast<std::uint16_t>(v & 0xffff));
  put16(s, static_cast<std::uint16_t>(v >> 16));
}

/// A 16-bit PCM WAV file's header, for `frames` frames.
std::string wavHeader(int rate, int channels, std::uint32_t frames, int bits = 16) {
  // Bytes of sample data: 11025 stereo frames of 16 bits give 11025 * 4 = 44100.
  std::uint32_t bytes = frames * static_cast<std::uint32_t>(channels * bits / 8);
  std::string s = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's head make 36, so the whole header is 44 bytes.
  put32(s, 36 + bytes);
  s += "WAVEfmt ";
  // The format chunk's body is 16 bytes, and the 1 after it marks plain PCM. The fields below must
  // keep this order and width.
  put32(s, 16);
  put16(s, 1);
  put16(s, static_cast<std::uint16_t>(channels));
  put32(s, static_cast<std::uint32_t>(rate));
  put32(s, static_cast<std::uint32_t>(rate * channels * bits / 8));
  put16(s, static_cast<std::uint16_t>(channels * bits / 8));
  put16(s, static_cast<std::uint16_t>(bits));
  s += "data";
  put32(s, bytes);
  return s;
}

/// Half a second of stereo at 22.05 kHz: 440 Hz on the left, 880 Hz on the right.
std::string twoToneWav() {
  // 11025 frames at 22050 Hz last 0.5 s. The rate is half of `kMixRate`, so a mixer that ignored
  // it would play the tones an octave too high.
  const int rate = 22050, frames = rate / 2;
  std::string s = wavHeader(rate, 2, frames);
  for (int i = 0; i < frames; ++i)
    for (double hz : {440.0, 880.0})
      put16(s, static_cast<std::uint16_t>(static_cast<std::int16_t>(16000 * std::sin(2 * kPi * hz * i / rate))));
  return s;
}

void write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // a caller resizes it or loads a scene.
  std::ofstream(file, std::ios::binary) << bytes;
}

Json scene(const Json& clips) {
  Json objects = Json::array();
  for (auto it = clips.begin(); it != clips.end(); ++it)
    objects.push_back({{"name", it.key()},
                       {"components", Json::array({{{"AudioSource", {{"clip", it.key()}, {"playOnAwake", true}}}}})}});
  return {{"assets", {{"clips", clips}}}, {"objects", objects}};
}

// A missing object or component gives null instead of a crash; the callers assert on the pointer
// before using it.
std::shared_ptr<AudioClip> clipOf(test::TestScene& t, const std::string& object) {
  GameObject* o = t.scene().find(object);
  AudioSource* a = o ? o->getComponent<AudioSource>() : nullptr;
  return a ? a->clip : nullptr;
}

/// What the listener hears of one source of the scene for `seconds`, left and right apart.
std::pair<std::vector<float>, std::vector<float>> heard(test::TestScene& t, const std::string& clip, double seconds) {
  engine::SourcePicture picture;
  std::vector<engine::MixSource> now = picture.take(t.scene());
  // Other sources are dropped before mixing, so the levels and pitches measured belong to this
  // clip alone.
  std::erase_if(now, [&](const engine::MixSource& s) { return s.clip != clip; });
  engine::Mixer mixer(kMixRate);
  mixer.submit(std::move(now));
  const int frames = static_cast<int>(seconds * kMixRate);
  std::vector<float> both(2 * static_cast<std::size_t>(frames));
  mixer.render(both.data(), frames);
  std::pair<std::vector<float>, std::vector<float>> out;
  for (std::size_t i = 0; i < both.size(); i += 2) {
    out.first.push_back(both[i]);
    out.second.push_back(both[i + 1]);
  }
  return out;
}

// Counts sign changes, two to a cycle: 440 Hz over 0.4 s changes sign about 352 times, and 352 / 2
// / 0.4 = 440. This holds for a plain tone only, and an empty signal gives NaN.
double hertz(const std::vector<float>& x) {
  int crossings = 0;
  for (std::size_t i = 1; i < x.size(); ++i) crossings += (x[i - 1] < 0) != (x[i] < 0);
  return crossings / 2.0 / (static_cast<double>(x.size()) / kMixRate);
}

TEST(SoundFiles, RecordingsInTheSoundFolderPlayAtTheirOwnRateAndLength) {
  test::TempDir dir;
  write(dir.path() / "sounds" / "horn.wav", twoToneWav());
  std::filesystem::copy_file(std::filesystem::path(BUSGAME_SOURCE_DIR) / "tests/audio/data/a440.ogg",
                             dir.path() / "sounds" / "chime.ogg");
  test::TestScene t(nullptr, {.sceneFolder = dir.path()});
  // The horn names no file and is matched to `horn.wav` by its clip name, while the bell names
  // `chime.ogg`. Both lengths given here differ from the recordings', so the length checks can
  // tell which one won.
  const Json doc = scene({{"horn", {{"length", 3}}}, {"bell", {{"length", 2}, {"file", "chime.ogg"}}}, {"engine", Json::object()}});
  t.load(doc);
  EXPECT_EQ(t.log().count(LogLevel::Warning), 0u);

  std::shared_ptr<AudioClip> horn = clipOf(t, "horn"), bell = clipOf(t, "bell"), engine = clipOf(t, "engine");
  ASSERT_TRUE(horn && bell && engine);
  ASSERT_TRUE(horn->recording && bell->recording);
  EXPECT_EQ(engine->recording, nullptr) << "no file of its name: made";
  EXPECT_EQ(horn->recording->channels, 2);
  EXPECT_EQ(horn->recording->rate, 22050);
  EXPECT_EQ(bell->recording->channels, 1);
  EXPECT_NEAR(horn->length, 0.5f, 1e-4f) << "the file's length, not the scene's";
  EXPECT_NEAR(bell->length, 0.5f, 0.01f);

  // Played at the mixer's rate: the tones keep their pitch, each on its side.
  auto [left, right] = heard(t, "horn", 0.4);
  // With a different tone on each side, swapped or merged channels would fail here.
  EXPECT_NEAR(hertz(left), 440, 10);
  EXPECT_NEAR(hertz(right), 880, 15);
  // The first 0.1 s is left out. A sine's level is its peak over the root of 2: 16000 / 32768 is
  // 0.488, which gives about 0.345.
  EXPECT_NEAR(test::rms(left, kMixRate / 10), 16000 / 32768.0 / std::sqrt(2.0), 0.02);
  auto [ogg, oggRight] = heard(t, "bell", 0.4);
  EXPECT_NEAR(hertz(ogg), 440, 10);
  EXPECT_NEAR(test::rms(ogg, kMixRate / 10), 0.5 / std::sqrt(2.0), 0.05);
  EXPECT_EQ(ogg, oggRight) << "mono is centred";

  // The source plays for the recording's half second.
  t.step(40);
  EXPECT_FALSE(t.scene().find("horn")->getComponent<AudioSource>()->isPlaying());

  // A scene loaded again reads no file again.
  const auto* first = horn->recording.get();
  t.load(doc);
  EXPECT_EQ(clipOf(t, "horn")->recording.get(), first);
}

TEST(SoundFiles, ABadOrMissingFileFallsBackToTheMadeSoundWithOneLogLine) {
  struct Case {
    const char* file;
    std::optional<std::string> bytes;  // none: no file
    std::uintmax_t sized;              // when more than its bytes, the file is stretched to this size
    Json clip;
    const char* says;
  };
  // Begins with Ogg's page marker, so it is taken for Ogg and fails later, in decoding; the "ID3"
  // case matches neither format.
  std::string oggHeaderOnly = "OggS" + std::string(60, '\x01');
  const Case cases[] = {
      {"street.ogg", oggHeaderOnly, 0, {{"length", 8}}, "street.ogg: not an Ogg Vorbis stream"},
      {"street.wav", wavHeader(22050, 1, 1000).substr(0, 30), 0, {{"length", 8}}, "street.wav: not a WAV file"},
      {"street.ogg", "ID3 and then some", 0, {{"length", 8}}, "neither WAV nor Ogg Vorbis"},
      {"street.wav", "", 0, {{"length", 8}}, "street.wav: an empty file"},
      {"street.wav", "RIFF", engine::kMostSoundFileBytes + 1, {{"length", 8}}, "too large a file"},
      // A file that would unpack to more than a recording may take: 8 bits a sample become 32.
      {"street.wav", wavHeader(8000, 1, 30'000'000, 8), 30'000'044, {{"length", 8}}, "too long"},
      {"town.ogg", std::nullopt, 0, {{"length", 8}, {"file", "town.ogg"}}, "town.ogg: no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    test::TempDir dir;
    std::filesystem::path file = dir.path() / "sounds" / c.file;
    if (c.bytes) write(file, *c.bytes);
    // Growing the file here spares the table megabytes of data. The 8-bit case becomes 30,000,044
    // bytes, its 44-byte header plus one byte for each frame promised, so the header agrees with
    // the file's size.
    if (c.bytes && c.sized > c.bytes->size()) std::filesystem::resize_file(file, c.sized);
    test::TestScene t(nullptr, {.sceneFolder = dir.path()});
    t.load(scene({{"street", c.clip}}));
    // A file the scene names must exist, or there is a warning; the engine clip in the test above
    // names none and loads without one.
    ASSERT_EQ(t.log().count(LogLevel::Warning), 1u);
    std::string line;
    for (const LogEntry& e : t.log().entries())
      if (e.level == LogLevel::Warning) line = e.message;
    EXPECT_NE(line.find("clip \"street\" plays its made sound"), std::string::npos) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;

    std::shared_ptr<AudioClip> street = clipOf(t, "street");
    ASSERT_TRUE(street);
    EXPECT_EQ(street->recording, nullptr);
    // With no recording, the length falls back to the scene's 8 s.
    EXPECT_EQ(street->length, 8.0f);
    auto [left, right] = heard(t, "street", 1);
    EXPECT_GT(test::rms(left, kMixRate / 10), 0.01) << "the made street: its ambience";
    t.load(scene({{"street", c.clip}}));
    EXPECT_EQ(t.log().count(LogLevel::Warning), 1u) << "once a run, however often the scene loads";
  }
}

TEST(SoundFiles, AClipsKindAndFileAreCheckedWithTheScene) {
  // `says` is a part of the expected message; the first stops after "horn," so kinds added later
  // in the list do not break it.
  struct Case {
    Json clip;
    const char* says;
  } cases[] = {
      {{{"kind", "whistle"}}, "unknown kind of sound \"whistle\" (one of engine, horn,"},
      {{{"kind", 3}}, "\"kind\" must be a string"},
      {{{"file", "../save.db"}}, "\"file\" is a file name in the sound folder, without folders"},
      {{{"file", "/etc/passwd"}}, "\"file\" is a file name in the sound folder, without folders"},
      {{{"volume", 1}}, "unknown entry \"volume\""},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::TestScene t(nullptr, {.sceneFolder = dir.path()});
    // The whole document is refused, unlike a bad sound file, which only costs the clip its
    // recording.
    EXPECT_FALSE(t.runtime().loadSceneDocument(scene({{"street", c.clip}}), "Test")) << c.says;
    EXPECT_TRUE(t.log().contains(c.says)) << c.says;
  }
  // The counterpart: a known kind loads and reaches the clip unchanged.
  test::TestScene t;
  t.load(scene({{"parked", {{"kind", "win"}}}}));
  EXPECT_EQ(clipOf(t, "parked")->kind, "win");
}

}  // namespace
}  // namespace bus
