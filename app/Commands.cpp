/*
 * Turns the command line into one run or tool of the game, and its outcome into the exit status.
 * The arguments become one Options record, which picks the save file tools, the component list,
 * the tour or, with no command word, a scene; the proving ground alone reads its arguments itself.
 * A scene run opens the store, then a screen, and builds the runtime over both. The log, traces,
 * input feed and recorder are hooked on before the scene loads, so that they cover it from its
 * first frame. Those hooks refer to locals of the run and are good only while it lasts.
 */
#include "app/Commands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HudPrinter.h"
#include "app/ProvingGround.h"
#include "app/RecordRun.h"
#include "app/SaveFile.h"
#include "app/Tour.h"
#include "app/Watcher.h"
#include "app/WindowPlay.h"
#include "engine/Runtime.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/headless/InputScript.h"
#include "engine/input/Recording.h"
#include "engine/physics/BulletPhysics.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoredValues.h"
#include "engine/window/Window.h"
#include "game/GameRegistry.h"
#include "platform/FloatText.h"
#include "platform/ReflectJson.h"

namespace bus::app {

namespace {

// Printed by help, and again after a bad option or an unknown command. The defaults and limits it
// quotes are written out by hand, so a change to Options or to kValueOptions has to be made here
// as well.
constexpr const char* kUsage = R"(usage:
  busgame [--scene NAME] [--frames N | --seconds S] [--save PATH] [--storage DIR] [--input FILE]
          [--record FILE | --replay FILE] [--dt SECONDS] [--log LEVEL]
          [--watch WHAT]... [--trace CHANNELS[:FILE]] [--ads SETTINGS]
      plays a scene: in a window when there is a display and no --frames, --seconds, --input or --replay,
      otherwise headless, printing its log (default: the scene "Profile", headless for 10 seconds);
      with no arguments at all and no display, plays the tour
  busgame store list|clear [--save PATH]
  busgame store get KEY [--save PATH]
  busgame store set KEY int|float|string VALUE [--save PATH]
      reads and edits the save file
  busgame tour [--save PATH] [--record FILE]
      plays a whole session headless with the bot at the controls, on a
      fresh save unless one is given, and prints what happened
  busgame proving-ground [--bus N] [--levels E,S,B] [--all] [--csv DIR]
      drives each bus model (or bus N) at those upgrade levels (default 0,0,0) through the standard
      manoeuvres on flat test ground and slopes and prints its figures; --all prints one line for
      each bus at every upgrade level, saying whether its figures are in range; --csv writes each
      run's trace
  busgame components
      every component class that scene files can use, with its fields and operations

  --save PATH    the save file (default: the user's data folder)
  --scenes DIR   the folder of scene files (default: ./scenes, else the source tree's)
  --storage DIR  where the device's files ("/mnt/sdcard/...") live (default: "device" beside the
                 save file)
  --input FILE   a timed input script (see src/engine/headless/InputScript.h); with --window it
                 runs after the player's input each frame
  --log LEVEL    the lowest level printed: debug, info, warning or error (default: info)
  --window       a window even with --frames or --seconds;  --headless: never a window
  --screenshot FILE   in a window, saves the last frame as a PNG file
  --size WxH     the screen's size in pixels: the window's, or headless the screen the game is
                 told of (default 1280x720; a replay takes its recording's)
  --dt SECONDS   headless, the time of each frame (default 1/60; above 0, at most 1)
  --trace CHANNELS[:FILE]   writes the frame record of those channels (comma-separated, or all), one
                 line an event, to FILE or standard output: render (camera renders with their
                 matrices and targets), texture (render textures), overlay (labels and buttons),
                 platform (quality, screen, time scale, links), scene (loads, with what --watch
                 names just before), audio (one-shots, sources started and stopped), ads (calls to
                 the ad SDKs and what they send back, never an id); see docs/trace.md
  --ads SETTINGS the ad simulation: serving=PATTERN, mediation=PATTERN (s succeeds, f fails, the
                 last letter repeats), delay=SECONDS (a load's time), display=fail
  --hud SECONDS  headless, prints the screen's texts that changed, at most every SECONDS
  --watch WHAT   prints, with the frame number, every change of the values WHAT names (repeatable):
                   PATH                 the object's active state, world position and rotation
                   PATH:active  PATH:position  PATH:rotation
                   PATH:Class.field     a field of a component ("Class" alone: all its fields);
                                        also Class.enabled, AudioSource.playing,
                                        WheelCollider.rpm and WheelCollider.isGrounded
                   PATH:material.prop   a property of the object's renderer's material
                                        ("material[1].prop": its second material)
                 PATH is an object path; * and ? match within a name, ** any number of levels:
                   --watch 'Bus0(Clone)/Wheel*:WheelCollider.motorTorque'  --watch 'Bus0(Clone)/*'
  --record FILE  saves the run's input, with each frame's time, to FILE (window, headless or tour;
                 the format is described in src/engine/input/Recording.h)
  --replay FILE  plays a recording back from the scene it started on, headless or with --window;
                 on a fresh save it ends with the store and the log of the recorded run

  The exit status is 4 when the progress could not be saved (e.g. a full disk).
)";

// What the command line asked for. An empty optional or path means the option was not given, which
// differs from a small value: `--frames 0` is a limit of no frames, while an empty `frames` leaves
// the length to the other options. `words` holds whatever was not an option, the command first.
struct Options {
  std::vector<std::string> words;
  std::string scene = "Profile";
  std::optional<int> frames;
  std::optional<float> seconds;
  std::optional<float> dt;
  std::filesystem::path save;
  std::filesystem::path scenes;
  std::filesystem::path input;
  std::filesystem::path storage;
  std::filesystem::path screenshot;
  int width = 1280, height = 720;
  std::filesystem::path record;
  std::filesystem::path replay;
  LogLevel logLevel = LogLevel::Info;
  std::optional<float> hud;
  std::vector<std::string> watch;
  /// --trace: the channels, and the file (empty: standard output).
  std::uint32_t traceChannels = 0;
  std::filesystem::path traceFile;
  std::optional<engine::SimulatedAdsOptions> ads;
  // Both flags may be given together; `headless` then wins, because runScene tests it first.
  bool window = false;
  bool headless = false;
};

// Returns 2, the status for a request that cannot be carried out as given, so that a caller can
// report and leave in one statement.
int fail(const std::string& message) {
  std::cerr << "busgame: " << message << "\n";
  return 2;
}

// Accepts only text that is a number from end to end: from_chars stops at the first character it
// cannot use, so "12x" yields 12 but leaves `p` short of the end and is refused. Empty text and
// values too big for an int fail through `ec`. A negative number is refused after it has been
// stored, so `n` means something only when this returns true.
bool wholeNumber(const std::string& v, int& n) {
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  return ec == std::errc() && p == v.data() + v.size() && n >= 0;
}

// The same end-to-end rule for floats, with infinities and NaN refused too. Zero and negative
// values pass, so each option checks its own range.
bool number(const std::string& v, float& f) {
  auto [p, ec] = floatFromChars(v.data(), v.data() + v.size(), f);
  return ec == std::errc() && p == v.data() + v.size() && std::isfinite(f);
}

/// An option that takes a value: it stores the value, or says what it takes.
struct ValueOption {
  const char* name;
  // Completes the message "--size takes ...", so it has to read on from the word "takes".
  const char* takes;
  // A plain function pointer, so the lambdas in the table cannot capture anything; all they change
  // is the Options passed in. False makes parseOptions stop with the `takes` message.
  bool (*set)(Options&, const std::string&);
};

// clang-format off
const ValueOption kValueOptions[] = {
    {"--scene", "a scene name", [](Options& o, const std::string& v) { o.scene = v; return true; }},
    {"--save", "a file", [](Options& o, const std::string& v) { o.save = v; return true; }},
    {"--scenes", "a folder", [](Options& o, const std::string& v) { o.scenes = v; return true; }},
    {"--input", "a file", [](Options& o, const std::string& v) { o.input = v; return true; }},
    {"--storage", "a folder", [](Options& o, const std::string& v) { o.storage = v; return true; }},
    {"--screenshot", "a file", [](Options& o, const std::string& v) { o.screenshot = v; return true; }},
    {"--size", "a width and height in pixels (1280x720), each 64 to 8192", [](Options& o, const std::string& v) {
       // Splits at the first x: "1280x720" gives 1280 and 720, while "1x2x3" leaves "2x3" for the
       // height, which wholeNumber refuses. Width and height are stored together, and only once
       // both are in range.
       std::size_t x = v.find('x');
       int w = 0, h = 0;
       if (x == std::string::npos || !wholeNumber(v.substr(0, x), w) || !wholeNumber(v.substr(x + 1), h)) return false;
       if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
       o.width = w;
       o.height = h;
       return true;
     }},
    {"--record", "a file", [](Options& o, const std::string& v) { o.record = v; return true; }},
    {"--replay", "a file", [](Options& o, const std::string& v) { o.replay = v; return true; }},
    {"--watch", "what to watch", [](Options& o, const std::string& v) { o.watch.push_back(v); return true; }},
    {"--frames", "a whole number", [](Options& o, const std::string& v) {
       int n = 0;
       // The comma expression stores the value and yields true. When the number is bad, && stops
       // before it and `frames` stays empty.
       return wholeNumber(v, n) && (o.frames = n, true);
     }},
    {"--seconds", "a number of seconds", [](Options& o, const std::string& v) {
       float s = 0;
       // Beyond a year of frames a run is a typo, and the frame count would not fit an int.
       return number(v, s) && s >= 0 && s <= 31'536'000 && (o.seconds = s, true);
     }},
    {"--dt", "a frame time in seconds, above 0 and at most 1", [](Options& o, const std::string& v) {
       // Zero has to be refused because frameLimit divides by this time to turn seconds into
       // frames.
       float s = 0;
       return number(v, s) && s > 0 && s <= engine::kLongestFrame && (o.dt = s, true);
     }},
    {"--trace", "channels (render, texture, overlay, platform, scene, audio, ads or all), then :FILE if wanted",
     [](Options& o, const std::string& v) {
       // "render,audio:out.txt" splits at the first colon into the channels "render,audio" and the
       // file "out.txt"; later colons belong to the file name. Without a colon, substr(0, npos)
       // takes the whole text. A colon with nothing after it is refused, since an empty file name
       // already stands for standard output.
       std::size_t colon = v.find(':');
       std::string error;
       if (colon != std::string::npos) o.traceFile = v.substr(colon + 1);
       return engine::Trace::parseChannels(std::string_view(v).substr(0, colon), o.traceChannels, error) &&
              (colon == std::string::npos || !o.traceFile.empty());
     }},
    {"--ads", "serving=PATTERN, mediation=PATTERN (letters s and f), delay=SECONDS, display=fail|ok",
     [](Options& o, const std::string& v) {
       // Parses into a copy that starts from what an earlier --ads left, or from the defaults, so
       // a failed parse leaves `o.ads` as it was.
       engine::SimulatedAdsOptions ads = o.ads.value_or(engine::SimulatedAdsOptions{});
       std::string error;
       return engine::parseAdsOptions(v, ads, error) && (o.ads = ads, true);
     }},
    {"--hud", "a number of seconds", [](Options& o, const std::string& v) {
       float s = 0;
       return number(v, s) && s > 0 && (o.hud = s, true);
     }},
    {"--log", "debug, info, warning or error", [](Options& o, const std::string& v) {
       static const std::pair<const char*, LogLevel> levels[] = {
           {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warning", LogLevel::Warning}, {"error", LogLevel::Error}};
       for (auto [name, level] : levels)
         if (v == name) return o.logLevel = level, true;
       return false;
     }},
};
// clang-format on

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
  // Starts at 1 to pass over the program's name. Options and words may come in any order, and a
  // repeated option runs its setter again: the last --scene wins, while each --watch adds to the
  // list.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const ValueOption* option = nullptr;
    for (const ValueOption& v : kValueOptions)
      if (a == v.name) option = &v;
    if (option) {
      // The next argument is the value whatever it looks like, so "--scene --window" names a scene
      // "--window". The ++i below consumes it, which keeps the loop from reading it again as a
      // word or an option.
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      if (!option->set(o, argv[++i])) {
        error = a + " takes " + option->takes;
        return false;
      }
    } else if (a == "--window" || a == "--headless") {
      (a == "--window" ? o.window : o.headless) = true;
    } else if (a == "--help" || a == "-h") {
      // Replaces any words read so far and stops reading: a mistake after --help goes unreported,
      // but one before it has already ended the parse.
      o.words = {"help"};
      return true;
    } else if (a.starts_with("--")) {
      error = "unknown option " + a;
      return false;
    } else {
      // Only a double dash marks an unknown option, so "-5" arrives here as a word. That is what
      // lets `store set KEY int -5` take a negative value.
      o.words.push_back(a);
    }
  }
  return true;
}

// The folder given comes first, then "scenes" under the current directory, and last the source
// tree's path, which was fixed when the program was built. The result can therefore change with
// the directory the game is started from.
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
  // With `--save /tmp/a/game.db` this is "/tmp/a/device". A bare `--save game.db` has no parent
  // path, so the folder starts as the relative "device" and is made absolute against the current
  // directory. The error_code overload keeps a failure there from throwing; the path is then used
  // as it was.
  std::filesystem::path root = o.storage.empty() ? savePath(o).parent_path() / "device" : o.storage;
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(root, ec);
  return ec ? root : absolute;
}

LocalDateTime localClockNow() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // std::tm counts years from 1900 and months from 0, so a stored 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Null when the file cannot be opened; both callers then end with status 1.
std::unique_ptr<engine::SqliteStore> openStore(const Options& o) { return openSaveFile(savePath(o)); }

Registry makeRegistry() {
  Registry r;
  registerGame(r);
  return r;
}

// Each verb asks for an exact number of words, "store" itself included: `store get KEY` is 3 and
// `store set KEY int 5` is 5. Anything else falls through to the summary at the end, with status
// 2. Only the verbs that change the store go through finishSave.
int storeCommand(const Options& o) {
  const auto& w = o.words;
  if (w.size() < 2) return fail("store needs list, get, set or clear");
  auto store = openStore(o);
  if (!store) return 1;
  const std::string& verb = w[1];
  if (verb == "list" && w.size() == 2) {
    for (const auto& e : store->entries())
      std::cout << e.key << " = " << engine::describeValue(e.value) << "\n";
    return 0;
  }
  if (verb == "clear" && w.size() == 2) {
    store->deleteAll();
    // The outcome is printed only when finishSave returns 0, so "cleared" is not claimed for a
    // change that did not reach the file.
    const int code = finishSave(*store, 0);
    if (code == 0) std::cout << "cleared " << store->path().string() << "\n";
    return code;
  }
  if (verb == "get" && w.size() == 3) {
    // Scans the entries instead of asking for a typed value, because the caller gives no type and
    // the entry carries its own.
    for (const auto& e : store->entries())
      if (e.key == w[2]) {
        std::cout << engine::describeValue(e.value) << "\n";
        return 0;
      }
    std::cerr << "busgame: no key \"" << w[2] << "\"\n";
    return 1;
  }
  if (verb == "set" && w.size() == 5) {
    const std::string& key = w[2];
    const std::string& type = w[3];
    const std::string& text = w[4];
    // The type has to be given because the store has a separate setter for each kind, and "5"
    // could be any of the three.
    if (type == "int") {
      int v = 0;
      // Unlike wholeNumber this allows negative values. "12abc" fails because `p` stops early, and
      // 3000000000 fails through `ec` as out of range.
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || p != text.data() + text.size())
        return fail("\"" + text + "\" is not a 32-bit int");
      store->setInt(key, v);
    } else if (type == "float") {
      float v = 0;
      auto [p, ec] = floatFromChars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || p != text.data() + text.size()) return fail("\"" + text + "\" is not a float");
      store->setFloat(key, v);
    } else if (type == "string") {
      store->setString(key, text);
    } else {
      return fail("the type is int, float or string");
    }
    return finishSave(*store, 0);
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

// Needs only the registry, with no store, screen or runtime, so it can run without touching a save
// file.
int componentsCommand() {
  Registry registry = makeRegistry();
  std::cout << kPrefabFormat;
  for (const ClassInfo* cls : registry.classes()) {
    std::cout << cls->name << "\n";
    for (const FieldInfo& f : cls->fields) {
      std::cout << "  field " << f.name << ": " << f.type;
      // A field whose default is null is listed with its type alone.
      if (!f.defaultValue().is_null()) std::cout << " = " << f.defaultValue().dump();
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

/// Opens the screen a run plays on: a window of `width` × `height`, or the headless app told that
/// size. Null when the window cannot open, the reason in `error`.
engine::HeadlessApp* openScreen(bool inWindow, int width, int height, std::unique_ptr<engine::Window>& window,
                                engine::Backends& backends, std::string& error) {
  // The pointer returned does not own the app. In a window the app belongs to `window`; headless
  // it belongs to `backends.app`, and so to whatever `backends` is later moved into. Moving the
  // unique_ptr does not move the app, so the pointer stays good as long as that owner lives.
  if (inWindow) {
    window = engine::Window::open(width, height, error);
    if (!window) return nullptr;
    backends = window->backends();
    return &window->app();
  }
  auto headless = std::make_unique<engine::HeadlessApp>();
  // Taken before the move below, which leaves `headless` null.
  engine::HeadlessApp* app = headless.get();
  backends.app = std::move(headless);
  app->setResolution(width, height, false);
  return app;
}

/// The log at `minimum` and above, printed with its frame.
void logToConsole(engine::Runtime& runtime, LogLevel minimum) {
  runtime.log().setLevel(minimum);
  runtime.log().setSink([minimum](const LogEntry& e) {
    // The sink holds its own copy of the minimum, so setting the log to a lower level later adds
    // nothing to the console.
    if (e.level < minimum) return;
    std::cout << "[" << e.frame << "] " << levelName(e.level) << ": " << e.message << "\n";
  });
}

/// Takes the --watch options into `watcher` and opens the --trace channels, to `traceOut` when a file is
/// named. The run keeps both for as long as the runtime writes to them.
bool watchAndTrace(const Options& o, const Registry& registry, engine::Runtime& runtime, Watcher& watcher,
                   std::ofstream& traceOut, std::string& error) {
  // Stops at the first pattern the watcher refuses, before any trace file is opened.
  for (const std::string& what : o.watch)
    if (!watcher.add(what, registry, error)) return false;
  if (o.traceChannels) {
    if (!o.traceFile.empty()) {
      traceOut.open(o.traceFile);
      // A stream that failed to open tests false. Without this check the run would go on and its
      // trace lines would be lost.
      if (!traceOut) {
        error = o.traceFile.string() + ": the trace file could not be written";
        return false;
      }
    }
    std::ostream& to = o.traceFile.empty() ? std::cout : traceOut;
    // Capturing the reference `to` captures the stream it stands for, not the local name, so the
    // lambda still works after this function returns, provided `traceOut` is alive.
    runtime.trace().open(o.traceChannels, [&to](const std::string& line) { to << line << '\n'; });
    runtime.trace().setSnapshot([&watcher](const Scene& s) { return watcher.snapshot(s); });
  }
  return true;
}

/// Feeds the run its input before each frame: the --input script or the replay's recorded input,
/// and in a window the watcher's print first. `script`, `player` and `watch` outlive the runtime's use.
bool feedInput(const Options& o, float frameSeconds, engine::InputScript& script,
               engine::RecordingPlayer& player, engine::Window* window,
               const std::function<void(engine::Runtime&)>& watch, engine::Runtime& runtime,
               std::string& error) {
  // Built from the inside out: first the script or the replay, then the watcher's print wrapped
  // round it. If neither is wanted it stays empty and no feed is set.
  std::function<void(engine::Runtime&)> feed;
  if (!o.input.empty()) {
    if (!engine::InputScript::load(o.input, frameSeconds, script, error)) return false;
    feed = [&script](engine::Runtime& rt) { script.apply(rt); };
  } else if (!o.replay.empty()) {
    // The feed runs before the frame it is for, while frameCount is still that of the last one: at
    // a count of 41 it writes the recorded input of frame 42.
    feed = [&player](engine::Runtime& rt) { player.write(rt.inputStream(), rt.time().frameCount + 1); };
    // Keeps live input from mixing with the recorded one, which would make the replay drift from
    // its recording.
    if (window) window->setPlayerInput(false);
  }
  // Only for a window: playHeadless calls `watch` itself after each step, so wrapping it there too
  // would look at the values twice a frame.
  if (window && !o.watch.empty())
    // The window feeds input before each frame: the values seen then are the last frame's.
    feed = [&watch, inner = std::move(feed)](engine::Runtime& rt) {
      watch(rt);
      // Empty when --watch is given without a script or a replay, and calling an empty
      // std::function throws.
      if (inner) inner(rt);
    };
  if (feed) runtime.setInputFeed(std::move(feed));
  return true;
}

/// How many frames a run lasts: as told, or a replay's recorded frames; none means as long as it plays.
std::optional<int> frameLimit(const Options& o, float frameSeconds, const engine::RecordingPlayer& player) {
  // --frames beats --seconds, and both beat a replay's own length, so a replay can be cut short.
  if (o.frames) return *o.frames;
  // Adding a half rounds to the nearest frame. For 10 s at 1/60 s the quotient may come out just
  // under 600, and plain truncation would then lose a frame.
  if (o.seconds) return static_cast<int>(*o.seconds / frameSeconds + 0.5f);
  if (!o.replay.empty()) return player.frames();
  return std::nullopt;
}

/// Steps a headless run for `frames` frames or until the game quits, and says how it ended.
void playHeadless(engine::Runtime& runtime, engine::HeadlessApp& app, int frames,
                  std::optional<float> hudEvery, const std::function<void(engine::Runtime&)>& watch) {
  std::optional<HudPrinter> hud;
  if (hudEvery) hud.emplace(*hudEvery);
  int ran = 0;
  // The quit request is tested before each step, so the frame in which the game asks to quit still
  // gets its HUD and watch output. `ran` is the number of frames really stepped.
  for (; ran < frames && !app.quitRequested(); ++ran) {
    runtime.step();
    if (hud) hud->frame(runtime.scene(), runtime.time().unscaledTime, runtime.time().frameCount);
    watch(runtime);
  }
  std::cout << "ran " << ran << " frames (" << runtime.time().unscaledTime << " s); scene \""
            << runtime.activeSceneName() << "\"; " << runtime.store().entries().size() << " stored keys"
            << (app.quitRequested() ? "; the game asked to quit" : "") << "\n";
}

int runScene(const Options& o) {
  // Command words that runCommandLine knows never get this far, so any word left here is a
  // mistake.
  if (o.words.size() > 0) return fail("unknown command \"" + o.words[0] + "\"\n" + kUsage);
  engine::Recording replay;
  std::string error;
  const bool replaying = !o.replay.empty();
  if (replaying && !o.input.empty()) return fail("--replay plays a recording; it takes no --input");
  // Loaded before the store is opened, so a bad recording ends the run with the save file
  // untouched. Its clock, scene and screen size are also needed to set up the runtime.
  if (replaying && !engine::Recording::load(o.replay, replay, error)) return fail(error);
  Registry registry = makeRegistry();
  auto store = openStore(o);
  if (!store) return 1;
  // A run with a set length or with scripted input stays headless unless --window asks otherwise;
  // only an open-ended one gets a window by itself, and then only where there is a display.
  bool bounded = o.frames || o.seconds || !o.input.empty() || replaying;
  bool inWindow = !o.headless && (o.window || (!bounded && displayAvailable()));
  engine::RuntimeOptions options;
  options.sceneFolder = sceneFolder(o);
  if (o.dt) options.frameSeconds = *o.dt;
  // A player's window shows the real clock; headless runs keep a fixed one so that they repeat.
  if (replaying)
    options.startClock = replay.clock;
  else if (inWindow)
    options.startClock = localClockNow();
  // A replay has to start on the scene it was recorded on, so --scene has no effect with it.
  const std::string scene = replaying ? replay.scene : o.scene;

  // The window goes before the runtime it shows.
  std::unique_ptr<engine::Runtime> runtime;
  // Locals are destroyed in reverse order of declaration, so standing after `runtime` is what
  // makes the window go first. Swapping the two would leave the window attached to a runtime
  // already gone.
  std::unique_ptr<engine::Window> window;
  engine::Backends backends;
  engine::HeadlessApp* app = openScreen(inWindow, replaying ? replay.screenWidth : o.width,
                                        replaying ? replay.screenHeight : o.height, window, backends, error);
  if (!app) {
    std::cerr << "busgame: " << error << "\n";
    return 3;
  }
  app->setStorageRoot(storageRoot(o));
  backends.physics = std::make_unique<engine::BulletPhysics>();
  // Takes over the store and the backends, leaving both locals empty: from here the store is
  // reached through the runtime, and the app through `app`.
  runtime = std::make_unique<engine::Runtime>(registry, std::move(store), options, std::move(backends));
  if (window) window->attach(*runtime);
  logToConsole(*runtime, o.logLevel);
  reportSaveProblems(*runtime);
  if (o.ads) runtime->ads().setOptions(*o.ads);

  Watcher watcher;
  std::ofstream traceOut;
  if (!watchAndTrace(o, registry, *runtime, watcher, traceOut, error)) return fail(error);
  const bool watching = !o.watch.empty();
  // Made even when nothing is watched, so that both kinds of run can call it without a test. The
  // window's feed keeps a reference to this object, so it has to stay a named local, not a
  // temporary.
  const std::function<void(engine::Runtime&)> watch = [&watcher, watching](engine::Runtime& rt) {
    if (watching) watcher.frame(rt.scene(), rt.time().frameCount, std::cout);
  };

  engine::InputScript script;
  // Without --replay it wraps an empty recording, and neither feedInput nor frameLimit consults
  // it.
  engine::RecordingPlayer player(replay);
  if (!feedInput(o, options.frameSeconds, script, player, window.get(), watch, *runtime, error))
    return fail(error);
  engine::RecordingWriter recorder;
  // Hooked on before the scene is loaded, so that the recording misses none of the run's frames.
  if (!o.record.empty() && !recordRun(recorder, o.record, *runtime, scene, error)) return fail(error);
  if (!runtime->loadSceneNow(scene)) return 1;

  const std::optional<int> limit = frameLimit(o, options.frameSeconds, player);
  int result = 0;
  if (window) {
    // A replay keeps its recorded frames; otherwise --seconds is the game's time, frames taking the real time.
    WindowLimit windowLimit{limit, std::nullopt};
    // frameLimit has already turned --seconds into frames of a fixed length, but a window's frames
    // vary, so that count is dropped for a limit in time. With --frames given as well, the frame
    // count stands.
    if (!o.frames && o.seconds && !replaying) windowLimit = {std::nullopt, *o.seconds};
    result = playInWindow(*window, *runtime, windowLimit, o.screenshot);
  } else {
    // A headless run needs an end. 600 frames are 10 s at the default 1/60 s; with `--dt 0.1` the
    // same 600 last 60 s. An --input script without --frames or --seconds gets this length too.
    playHeadless(*runtime, *app, limit.value_or(600), o.hud, watch);
  }
  // Told only now because an object may first appear late in a run, so a pattern cannot be called
  // unmatched any earlier.
  for (const std::string& what : watcher.unmatched()) std::cout << "watch: nothing matched " << what << "\n";
  if (!recorder.finish(error)) return fail(error);
  // The play's own result goes through finishSave, so that a failed save can still show in the
  // exit status.
  return finishSave(runtime->store(), result);
}

}  // namespace

int runCommandLine(int argc, char** argv) {
  Options o;
  std::string error;
  // Caught before parseOptions, which would refuse options such as --bus and --levels as unknown.
  // It therefore has to be the very first argument, while the other commands may follow their
  // options.
  if (argc > 1 && std::string(argv[1]) == "proving-ground") {
    // Its own options; --scenes as everywhere.
    std::vector<std::string> args;
    for (int i = 2; i < argc; ++i) {
      // A --scenes with nothing after it is passed on with the other arguments.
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
  // Passes `o.save` itself, not savePath: left empty it asks for a fresh save, so a tour does not
  // play on the player's default one.
  if (!o.words.empty() && o.words[0] == "tour") return playTour(sceneFolder(o), o.save, o.logLevel, o.record);
  // Started bare with no screen to show it on, the game plays its tour.
  if (argc == 1 && !displayAvailable()) return playTour(sceneFolder(o), {}, LogLevel::Info, {});
  return runScene(o);
}

}  // namespace bus::app
