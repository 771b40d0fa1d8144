#include "app/Tour.h"

#include <unistd.h>

#include <iostream>
#include <set>
#include <sstream>

#include "GameRegistry.h"
#include "app/RecordRun.h"
#include "app/SaveFile.h"
#include "engine/Runtime.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/headless/InputScript.h"
#include "engine/physics/BulletPhysics.h"
#include "platform/Reflect.h"
#include "state/StoredKeys.h"

namespace bus::app {

namespace {

constexpr const char* kFirstScene = "Profile";
constexpr const char* kScript = "inputs/tour.txt";
/// The tour runs this long past its last scripted event, so that the last press plays out.
constexpr float kTailSeconds = 5.0f;

std::string money(int rupiah) {
  std::ostringstream s;
  s << "Rp. " << rupiah;
  return s.str();
}

void summarise(engine::Runtime& rt, const std::vector<std::string>& scenes, Vec3 start, bool drove) {
  const KeyValueStore& s = rt.store();
  int car = s.getInt(keys::CarID);
  std::cout << "\ntour summary\n";
  std::cout << "  scenes:  ";
  for (std::size_t i = 0; i < scenes.size(); ++i) std::cout << (i ? " -> " : "") << scenes[i];
  std::cout << "\n  player:  \"" << s.getString(keys::PlayerName) << "\", " << s.getInt(keys::PlayerAge)
            << " years\n";
  std::cout << "  buses:  ";
  for (int v = 0; v < 10; ++v)
    if (s.getInt(keys::compose(keys::Car, v)) == keys::kYes) std::cout << " " << v;
  std::cout << " (driving bus " << car << ")\n";
  std::cout << "  bus " << car << ": engine level " << s.getInt(keys::compose(keys::Engine, car))
            << ", speed level " << s.getInt(keys::compose(keys::Speed, car)) << ", brake level "
            << s.getInt(keys::compose(keys::Brake, car)) << ", paint "
            << s.getInt(keys::compose(keys::CarColor, car)) << ", neon "
            << s.getInt(keys::compose(keys::NeonColor, car)) << "\n";
  std::cout << "  money:   " << money(s.getInt(keys::Money)) << "\n";
  if (GameObject* bus = rt.scene().findWithTag("Player"); bus && drove)
    std::cout << "  drove:   " << static_cast<int>(Vec3::Distance(start, bus->transform().position()))
              << " m from the spawn point\n";
  std::cout << "  frames:  " << rt.time().frameCount << " (" << rt.time().unscaledTime << " s); "
            << rt.log().count(LogLevel::Warning) << " warnings, " << rt.log().count(LogLevel::Error)
            << " errors\n";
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
  std::filesystem::remove_all(folder);
  int result = playTourOn(sceneFolder, folder / "save.db", logLevel, record);
  std::error_code ec;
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
  engine::HeadlessApp& app = *headless;
  app.setStorageRoot(file.parent_path() / "device");
  backends.app = std::move(headless);
  backends.physics = std::make_unique<engine::BulletPhysics>();
  engine::Runtime runtime(registry, std::move(store), options, std::move(backends));

  std::vector<std::string> scenes;
  runtime.log().setSink([&](const LogEntry& e) {
    if (e.message.starts_with("scene \"") && e.message.ends_with("\" loaded"))
      scenes.push_back(e.message.substr(7, e.message.size() - 15));
    if (e.level >= logLevel)
      std::cout << "[" << e.frame << "] " << levelName(e.level) << ": " << e.message << "\n";
  });

  reportSaveProblems(runtime);

  engine::InputScript script;
  std::string error;
  if (!engine::InputScript::load(sceneFolder / kScript, options.frameSeconds, script, error)) {
    std::cerr << "busgame: " << error << "\n";
    return 1;
  }
  runtime.setInputFeed([&script](engine::Runtime& rt) { script.apply(rt); });
  engine::RecordingWriter recorder;
  if (!record.empty() && !recordRun(recorder, record, runtime, kFirstScene, error)) {
    std::cerr << "busgame: " << error << "\n";
    return 1;
  }
  std::cout << "tour on the save file " << file.string() << "\n";
  if (!runtime.loadSceneNow(kFirstScene)) return 1;

  int frames = script.lastFrame() + static_cast<int>(kTailSeconds / options.frameSeconds);
  // Where the player's bus stood when the last scene started, to tell how far it went.
  Vec3 start;
  bool drove = false;
  std::string scene;
  for (int i = 0; i < frames && !app.quitRequested(); ++i) {
    runtime.step();
    if (runtime.activeSceneName() != scene) {
      scene = runtime.activeSceneName();
      drove = false;
    }
    GameObject* bus = runtime.scene().findWithTag("Player");
    if (bus && !drove) start = bus->transform().position();
    drove = bus != nullptr;
  }
  summarise(runtime, scenes, start, drove);
  if (!recorder.finish(error)) {
    std::cerr << "busgame: " << error << "\n";
    return 1;
  }
  return finishSave(runtime.store(), runtime.log().count(LogLevel::Error) == 0 ? 0 : 1);
}

}  // namespace bus::app
