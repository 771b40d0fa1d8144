/*
 * Lets the bot play a whole headless game: the store is opened and handed to a runtime with Bullet
 * physics, the bot acts through the input feed, and frames are stepped until it finishes, the app
 * asks to quit or the game time runs out. The scenes played are picked out of the log as they
 * load. The summary then combines them with what the store holds and what the bot earned, and the
 * goals and logged errors decide the exit status.
 */
#include "app/Tour.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <set>
#include <sstream>

#include "app/Bot.h"
#include "app/RecordRun.h"
#include "app/SaveFile.h"
#include "engine/Runtime.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/physics/BulletPhysics.h"
#include "game/GameRegistry.h"
#include "platform/Reflect.h"
#include "state/StoredKeys.h"

namespace bus::app {

namespace {

constexpr const char* kFirstScene = "Profile";
/// A tour that has not finished by then is stuck somewhere, in seconds of game time.
constexpr float kLongestTour = 1800;

std::string money(int rupiah) { return "Rp. " + std::to_string(rupiah); }

/// "1", "1 and 2", "1, 2 and 4".
std::string list(const std::vector<int>& numbers) {
  std::string out;
  // The separator goes in front of a number: for 1, 2 and 4 it is a comma at i = 1 and "and" at i
  // = 2, where i + 1 equals the size.
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i) out += i + 1 == numbers.size() ? " and " : ", ";
    out += std::to_string(numbers[i]);
  }
  return out.empty() ? "none" : out;
}

std::string clock(float seconds) {
  // Seconds are cut, not rounded: 125.9 becomes 125 and prints as 2:05. Minutes run on past 59, as
  // there is no hour part.
  int t = static_cast<int>(seconds);
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", t / 60, t % 60);
  return text;
}

std::string earned(const Bot::Earning& e, const char* where) {
  return money(e.rupiah) + " " + where + " in " + clock(e.seconds) + " (" + money(static_cast<int>(e.perMinute())) +
         " a minute)";
}

void summarise(engine::Runtime& rt, const std::vector<std::string>& scenes, const Bot& bot) {
  const KeyValueStore& s = rt.store();
  // Bus and paint indices are stored from 0 and printed from 1, so a stored 0 reads as bus 1. The
  // keys below need the stored index.
  int car = s.getInt(keys::CarID);
  std::cout << "\ntour summary\n";
  std::cout << "  scenes played: ";
  for (std::size_t i = 0; i < scenes.size(); ++i) std::cout << (i ? " -> " : "") << scenes[i];
  std::cout << "\n  player: \"" << s.getString(keys::PlayerName) << "\", " << s.getInt(keys::PlayerAge)
            << " years old\n";
  std::vector<int> owned;
  for (int v = 0; v < 10; ++v)
    if (s.getInt(keys::compose(keys::Car, v)) == keys::kYes) owned.push_back(v + 1);
  std::cout << "  owned buses: " << list(owned) << "; the bus to drive is bus " << car + 1 << "\n";
  std::cout << "  bus " << car + 1 << ": engine upgraded " << s.getInt(keys::compose(keys::Engine, car))
            << " times, top speed " << s.getInt(keys::compose(keys::Speed, car)) << " times, brakes "
            << s.getInt(keys::compose(keys::Brake, car)) << " times; body paint "
            << s.getInt(keys::compose(keys::CarColor, car)) + 1 << ", neon "
            << s.getInt(keys::compose(keys::NeonColor, car)) + 1 << "\n";
  std::cout << "  money: " << money(s.getInt(keys::Money)) << "; earned " << earned(bot.route(), "on the route")
            << " and " << earned(bot.parking(), "parking") << "\n";
  std::cout << "  game time: " << static_cast<int>(rt.time().unscaledTime) << " s in " << rt.time().frameCount
            << " frames; " << rt.log().count(LogLevel::Warning) << " warnings, "
            << rt.log().count(LogLevel::Error) << " errors\n";
}

}  // namespace

static int playTourOn(const std::filesystem::path& sceneFolder, const std::filesystem::path& file,
                      LogLevel logLevel, const std::filesystem::path& record);

int playTour(const std::filesystem::path& sceneFolder, const std::filesystem::path& save, LogLevel logLevel,
             const std::filesystem::path& record) {
  if (!save.empty()) return playTourOn(sceneFolder, save, logLevel, record);
  // A fresh save of its own, gone afterwards: the tour never touches the player's progress.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("busgame-tour-" + std::to_string(getpid()));
  // Process ids are reused, so a folder left by an earlier tour could otherwise pass its save on
  // to this one.
  std::filesystem::remove_all(folder);
  int result = playTourOn(sceneFolder, folder / "save.db", logLevel, record);
  std::error_code ec;
  // By now playTourOn has returned and its store is destroyed, so the folder can go. With the
  // error code a failed removal does not throw, and the tour's result still stands.
  std::filesystem::remove_all(folder, ec);
  return result;
}

static int playTourOn(const std::filesystem::path& sceneFolder, const std::filesystem::path& file,
                      LogLevel logLevel, const std::filesystem::path& record) {
  auto store = openSaveFile(file);
  if (!store) return 1;
  Registry registry;
  registerGame(registry);
  engine::RuntimeOptions options;
  options.sceneFolder = sceneFolder;
  engine::Backends backends;
  auto headless = std::make_unique<engine::HeadlessApp>();
  // Taken before the pointer moves into the backends, because the loop below still has to ask the
  // app whether it wants to quit.
  engine::HeadlessApp& app = *headless;
  app.setStorageRoot(file.parent_path() / "device");
  backends.app = std::move(headless);
  backends.physics = std::make_unique<engine::BulletPhysics>();
  engine::Runtime runtime(registry, std::move(store), options, std::move(backends));

  std::vector<std::string> scenes;
  // Debug lines only for the console; the scene list below reads the info lines.
  runtime.log().setLevel(std::min(logLevel, LogLevel::Info));
  runtime.log().setSink([&](const LogEntry& e) {
    if (e.message.starts_with("scene \"") && e.message.ends_with("\" loaded")) {
      // The text before the name is 7 characters long and the text after it 8, together 15. A
      // message of 22 characters for the scene Profile therefore leaves the 7 characters from
      // position 7 on.
      std::string name = e.message.substr(7, e.message.size() - 15);
      // A scene that reloads itself on entry (the chase camera's screen set-up) was played once.
      if (scenes.empty() || scenes.back() != name) scenes.push_back(std::move(name));
    }
    // The log lets info lines through even when the caller asked for warnings only, so the console
    // needs this filter of its own.
    if (e.level >= logLevel)
      std::cout << "[" << e.frame << "] " << levelName(e.level) << ": " << e.message << "\n";
  });

  reportSaveProblems(runtime);

  Bot bot({}, [](const std::string& line) { std::cout << line << "\n"; });
  runtime.setInputFeed([&bot](engine::Runtime& rt) { bot.act(rt); });
  std::string error;
  engine::RecordingWriter recorder;
  // Hooked up before the first scene loads, so that the recording covers the input from the start
  // of the run.
  if (!record.empty() && !recordRun(recorder, record, runtime, kFirstScene, error)) {
    std::cerr << "busgame: " << error << "\n";
    return 1;
  }
  std::cout << "tour on the save file " << file.string() << "\n";
  if (!runtime.loadSceneNow(kFirstScene)) return 1;

  // The time limit becomes a number of steps: with frames of a sixtieth of a second, about 108000.
  int frames = static_cast<int>(kLongestTour / options.frameSeconds);
  for (int i = 0; i < frames && !bot.finished() && !app.quitRequested(); ++i) runtime.step();
  summarise(runtime, scenes, bot);
  std::vector<std::string> missed;
  // A skipped stage is not a missed one and does not fail the tour; it is listed further down with
  // its note.
  for (const Bot::Stage& st : bot.stages())
    if (!st.reached && !st.skipped) missed.push_back(st.name);
  std::cout << "  goals: " << bot.stages().size() - missed.size() << " of " << bot.stages().size()
            << " reached";
  for (std::size_t i = 0; i < missed.size(); ++i) std::cout << (i ? ", " : "; not reached: ") << missed[i];
  std::cout << "\n";
  for (const Bot::Stage& st : bot.stages())
    if (st.skipped) std::cout << "  skipped: " << st.name << " (" << st.note << ")\n";
  if (!recorder.finish(error)) {
    std::cerr << "busgame: " << error << "\n";
    return 1;
  }
  // A logged error fails the tour even when no goal was missed. finishSave then commits what is
  // pending and can replace either code with kExitNotSaved.
  bool good = missed.empty() && runtime.log().count(LogLevel::Error) == 0;
  return finishSave(runtime.store(), good ? 0 : 1);
}

}  // namespace bus::app
