#include "app/Commands.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "GameRegistry.h"
#include "app/HudPrinter.h"
#include "app/ProvingGround.h"
#include "app/SaveFile.h"
#include "app/Tour.h"
#include "app/WindowPlay.h"
#include "engine/Runtime.h"
#include "engine/headless/InputScript.h"
#include "engine/physics/BulletPhysics.h"
#include "engine/store/SqliteStore.h"
#include "platform/Reflect.h"

namespace bus::app {

namespace {

constexpr const char* kUsage = R"(usage:
  busgame [--scene NAME] [--frames N | --seconds S] [--save PATH] [--storage DIR] [--input FILE]
          [--log LEVEL]
      plays a scene: in a window when there is a display and no --frames, --seconds or --input,
      otherwise headless, printing its log (default: the scene "Profile", headless for 10 seconds);
      with no arguments at all and no display, plays the tour
  busgame store list|clear [--save PATH]
  busgame store get KEY [--save PATH]
  busgame store set KEY int|float|string VALUE [--save PATH]
      reads and edits the save file
  busgame tour [--save PATH]
      plays a whole session headless through the player's buttons (scenes/inputs/tour.txt), on a
      fresh save unless one is given, and prints what happened
  busgame proving-ground [--bus N] [--levels E,S,B] [--csv DIR]
      drives each bus model (or bus N) at those upgrade levels (default 0,0,0) through the standard
      manoeuvres on flat test ground and prints its figures; --csv writes each run's trace
  busgame components
      every component class that scene files can use, with its fields and operations

  --save PATH    the save file (default: the user's data folder)
  --scenes DIR   the folder of scene files (default: ./scenes, else the source tree's)
  --storage DIR  where the device's files ("/mnt/sdcard/...") live (default: "device" beside the
                 save file)
  --input FILE   a timed input script (see src/engine/headless/InputScript.h); with --window it
                 runs after the player's input each frame
  --log LEVEL    the lowest level printed: debug, info, warning or error (default: debug)
  --window       a window even with --frames or --seconds;  --headless: never a window
  --screenshot FILE   in a window, saves the last frame as a PNG file
  --hud SECONDS  headless, prints the screen's texts that changed, at most every SECONDS
)";

struct Options {
  std::vector<std::string> words;
  std::string scene = "Profile";
  std::optional<int> frames;
  std::optional<float> seconds;
  std::filesystem::path save;
  std::filesystem::path scenes;
  std::filesystem::path input;
  std::filesystem::path storage;
  std::filesystem::path screenshot;
  LogLevel logLevel = LogLevel::Debug;
  std::optional<float> hud;
  bool window = false;
  bool headless = false;
};

int fail(const std::string& message) {
  std::cerr << "busgame: " << message << "\n";
  return 2;
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
  auto value = [&](int& i) -> std::optional<std::string> {
    if (i + 1 >= argc) {
      error = std::string(argv[i]) + " needs a value";
      return std::nullopt;
    }
    return std::string(argv[++i]);
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--scene" || a == "--frames" || a == "--seconds" || a == "--save" || a == "--scenes" ||
        a == "--input" || a == "--log" || a == "--storage" || a == "--screenshot" || a == "--hud") {
      auto v = value(i);
      if (!v) return false;
      if (a == "--scene")
        o.scene = *v;
      else if (a == "--save")
        o.save = *v;
      else if (a == "--scenes")
        o.scenes = *v;
      else if (a == "--input")
        o.input = *v;
      else if (a == "--storage")
        o.storage = *v;
      else if (a == "--screenshot")
        o.screenshot = *v;
      else if (a == "--frames") {
        int n = 0;
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
        if (ec != std::errc() || p != v->data() + v->size() || n < 0) {
          error = "--frames takes a whole number";
          return false;
        }
        o.frames = n;
      } else if (a == "--hud") {
        float s = 0;
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), s);
        if (ec != std::errc() || p != v->data() + v->size() || !(s > 0)) {
          error = "--hud takes a number of seconds";
          return false;
        }
        o.hud = s;
      } else if (a == "--seconds") {
        float s = 0;
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), s);
        if (ec != std::errc() || p != v->data() + v->size() || !(s >= 0)) {
          error = "--seconds takes a number";
          return false;
        }
        o.seconds = s;
      } else if (a == "--log") {
        static const std::pair<const char*, LogLevel> levels[] = {{"debug", LogLevel::Debug},
                                                                  {"info", LogLevel::Info},
                                                                  {"warning", LogLevel::Warning},
                                                                  {"error", LogLevel::Error}};
        bool found = false;
        for (auto [name, level] : levels)
          if (*v == name) o.logLevel = level, found = true;
        if (!found) {
          error = "--log takes debug, info, warning or error";
          return false;
        }
      }
    } else if (a == "--window" || a == "--headless") {
      (a == "--window" ? o.window : o.headless) = true;
    } else if (a == "--help" || a == "-h") {
      o.words = {"help"};
      return true;
    } else if (a.starts_with("--")) {
      error = "unknown option " + a;
      return false;
    } else {
      o.words.push_back(a);
    }
  }
  return true;
}

std::filesystem::path sceneFolder(const Options& o) {
  if (!o.scenes.empty()) return o.scenes;
  if (std::filesystem::is_directory("scenes")) return "scenes";
  return std::filesystem::path(BUSGAME_SOURCE_DIR) / "scenes";
}

std::filesystem::path savePath(const Options& o) {
  return o.save.empty() ? engine::defaultSavePath() : o.save;
}

/// The device's files sit beside the save file unless told otherwise.
std::filesystem::path storageRoot(const Options& o) {
  std::filesystem::path root = o.storage.empty() ? savePath(o).parent_path() / "device" : o.storage;
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(root, ec);
  return ec ? root : absolute;
}

LocalDateTime localClockNow() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::unique_ptr<engine::SqliteStore> openStore(const Options& o) { return openSaveFile(savePath(o)); }

Registry makeRegistry() {
  Registry r;
  registerGame(r);
  return r;
}

std::string showValue(const StoredValue& v) {
  if (auto* i = std::get_if<std::int32_t>(&v)) return "int " + std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
    return std::string("float ") + buf;
  }
  return "string " + Json(std::get<std::string>(v)).dump();
}

int storeCommand(const Options& o) {
  const auto& w = o.words;
  if (w.size() < 2) return fail("store needs list, get, set or clear");
  auto store = openStore(o);
  if (!store) return 1;
  const std::string& verb = w[1];
  if (verb == "list" && w.size() == 2) {
    for (const auto& e : store->entries()) std::cout << e.key << " = " << showValue(e.value) << "\n";
    return 0;
  }
  if (verb == "clear" && w.size() == 2) {
    store->deleteAll();
    store->commit();
    std::cout << "cleared " << store->path().string() << "\n";
    return store->lastError().empty() ? 0 : fail(store->lastError());
  }
  if (verb == "get" && w.size() == 3) {
    for (const auto& e : store->entries())
      if (e.key == w[2]) {
        std::cout << showValue(e.value) << "\n";
        return 0;
      }
    std::cerr << "busgame: no key \"" << w[2] << "\"\n";
    return 1;
  }
  if (verb == "set" && w.size() == 5) {
    const std::string& key = w[2];
    const std::string& type = w[3];
    const std::string& text = w[4];
    if (type == "int") {
      int v = 0;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || p != text.data() + text.size())
        return fail("\"" + text + "\" is not a 32-bit int");
      store->setInt(key, v);
    } else if (type == "float") {
      float v = 0;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || p != text.data() + text.size()) return fail("\"" + text + "\" is not a float");
      store->setFloat(key, v);
    } else if (type == "string") {
      store->setString(key, text);
    } else {
      return fail("the type is int, float or string");
    }
    store->commit();
    return store->lastError().empty() ? 0 : fail(store->lastError());
  }
  return fail("store list | get KEY | set KEY TYPE VALUE | clear");
}

// Kept beside the class list so that a designer finds the whole scene file vocabulary in one place.
constexpr const char* kPrefabFormat = R"(Prefabs (scenes/prefabs/NAME.json; docs/scene-files.md):
  file    {"assets": {...}, "object": OBJECT}
  use     {"prefab": NAME, "name", "tag", "layer", "active", "position", "rotation", "scale",
           "overrides": {PATH: OVERRIDE}} wherever an object is listed (a template in "templates")
  PATH    from the copy's name: "Bus0", "Bus0/Dashboard/kmh"
  OVERRIDE "tag", "layer", "active", "position", "rotation", "scale",
           "fields": {Class: {field: value}}, "addComponents": [...], "removeComponents": [Class],
           "addChildren": [OBJECT], "removeChildren": [name]
  refs    "PrefabRoot/..." inside a prefab follow the copy; others point into the scene

)";

int componentsCommand() {
  Registry registry = makeRegistry();
  std::cout << kPrefabFormat;
  for (const ClassInfo* cls : registry.classes()) {
    std::cout << cls->name << "\n";
    for (const FieldInfo& f : cls->fields) {
      std::cout << "  field " << f.name << ": " << f.type;
      if (!f.defaultValue.is_null()) std::cout << " = " << f.defaultValue.dump();
      std::cout << "\n";
    }
    for (const OperationInfo& op : cls->operations) {
      std::cout << "  op " << op.name << "(";
      for (std::size_t i = 0; i < op.argTypes.size(); ++i) std::cout << (i ? ", " : "") << op.argTypes[i];
      std::cout << ")\n";
    }
  }
  return 0;
}

int runScene(const Options& o) {
  if (o.words.size() > 0) return fail("unknown command \"" + o.words[0] + "\"\n" + kUsage);
  Registry registry = makeRegistry();
  auto store = openStore(o);
  if (!store) return 1;
  bool bounded = o.frames || o.seconds || !o.input.empty();
  bool inWindow = !o.headless && (o.window || (!bounded && displayAvailable()));
  engine::RuntimeOptions options;
  options.sceneFolder = sceneFolder(o);
  // A player's window shows the real clock; headless runs keep a fixed one so that they repeat.
  if (inWindow) options.startClock = localClockNow();
  engine::Runtime runtime(registry, std::move(store), options);
  runtime.headlessApp().setStorageRoot(storageRoot(o));
  runtime.setPhysics(std::make_unique<engine::BulletPhysics>());
  LogLevel minimum = o.logLevel;
  runtime.log().setSink([minimum](const LogEntry& e) {
    if (e.level < minimum) return;
    std::cout << "[" << e.frame << "] " << levelName(e.level) << ": " << e.message << "\n";
  });

  engine::InputScript script;
  if (!o.input.empty()) {
    std::string error;
    if (!engine::InputScript::load(o.input, options.frameSeconds, script, error)) return fail(error);
    runtime.setInputFeed([&script](engine::Runtime& rt) { script.apply(rt); });
  }
  if (!runtime.loadSceneNow(o.scene)) return 1;
  if (inWindow) {
    std::optional<int> limit;
    if (o.frames)
      limit = *o.frames;
    else if (o.seconds)
      limit = static_cast<int>(*o.seconds / options.frameSeconds + 0.5f);
    std::function<void(engine::Runtime&)> feed;
    if (!o.input.empty()) feed = [&script](engine::Runtime& rt) { script.apply(rt); };
    return playInWindow(runtime, limit, o.screenshot, std::move(feed));
  }

  int frames = o.frames    ? *o.frames
               : o.seconds ? static_cast<int>(*o.seconds / options.frameSeconds + 0.5f)
                           : 600;
  std::optional<HudPrinter> hud;
  if (o.hud) hud.emplace(*o.hud);
  int ran = 0;
  for (; ran < frames && !runtime.headlessApp().quitRequested(); ++ran) {
    runtime.step();
    if (hud) hud->frame(runtime.scene(), runtime.time().unscaledTime, runtime.time().frameCount);
  }
  std::cout << "ran " << ran << " frames (" << runtime.time().unscaledTime << " s); scene \""
            << runtime.activeSceneName() << "\"; " << runtime.store().entries().size() << " stored keys"
            << (runtime.headlessApp().quitRequested() ? "; the game asked to quit" : "") << "\n";
  return 0;
}

}  // namespace

int runCommandLine(int argc, char** argv) {
  Options o;
  std::string error;
  if (argc > 1 && std::string(argv[1]) == "proving-ground") {
    // Its own options; --scenes as everywhere.
    std::vector<std::string> args;
    for (int i = 2; i < argc; ++i) {
      if (std::string(argv[i]) == "--scenes" && i + 1 < argc)
        o.scenes = argv[++i];
      else
        args.push_back(argv[i]);
    }
    return provingGroundCommand(sceneFolder(o), args);
  }
  if (!parseOptions(argc, argv, o, error)) return fail(error + "\n" + kUsage);
  if (!o.words.empty() && o.words[0] == "help") {
    std::cout << kUsage;
    return 0;
  }
  if (!o.words.empty() && o.words[0] == "store") return storeCommand(o);
  if (!o.words.empty() && o.words[0] == "components") return componentsCommand();
  if (!o.words.empty() && o.words[0] == "tour") return playTour(sceneFolder(o), o.save, o.logLevel);
  // Started bare with no screen to show it on, the game plays its tour.
  if (argc == 1 && !displayAvailable()) return playTour(sceneFolder(o), {}, LogLevel::Info);
  return runScene(o);
}

}  // namespace bus::app
