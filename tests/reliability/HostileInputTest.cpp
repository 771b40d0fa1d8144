// What a player's machine or a hand-edited file can throw at the game: a save opened under a second name,
// a template that copies itself, a disk too small for the save's log, files that are huge, endless or
// not files at all, a recording that claims more than it holds. Each ends in a clear message or in the
// sound behaviour.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "FaultyDisk.h"
#include "engine/SceneLoader.h"
#include "engine/headless/InputScript.h"
#include "engine/input/Recording.h"
#include "engine/store/SqliteStore.h"
#include "platform/Scene.h"
#include "support/TempDir.h"
#include "support/TestScene.h"

namespace bus::test {
namespace {

namespace fs = std::filesystem;
using engine::SqliteStore;

void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A file of `bytes` that takes no room on the disk.
fs::path hugeFile(const fs::path& file, std::uintmax_t bytes) {
  // resize_file needs an existing file, so one byte is written first; the rest reads as zeros.
  writeFile(file, "{");
  fs::resize_file(file, bytes);
  return file;
}

// Nobody ever writes to this FIFO, so a loader that simply opened it for reading would hang the
// test instead of failing it.
fs::path fifo(const fs::path& file) {
  ::mkfifo(file.c_str(), 0600);
  return file;
}

fs::path folder(const fs::path& file) {
  fs::create_directories(file);
  return file;
}

// The target need not exist, which is how the dangling link is made. The path returned is the
// link's, not the target's.
fs::path linkTo(const fs::path& target, const fs::path& file) {
  fs::create_symlink(target, file);
  return file;
}

// Returns "read" when the file is accepted, which matches no expected message, so a wrongly
// accepted file fails its case. scriptError() and recordingError() work the same way.
std::string sceneError(const fs::path& file) {
  Json doc;
  std::string error;
  return engine::SceneLoader::readFile(file, doc, error) ? "read" : error;
}

std::string scriptError(const fs::path& file) {
  engine::InputScript script;
  std::string error;
  return engine::InputScript::load(file, 1 / 60.0f, script, error) ? "read" : error;
}

std::string recordingError(const fs::path& file) {
  engine::Recording recording;
  std::string error;
  return engine::Recording::load(file, recording, error) ? "read" : error;
}

// A recording as a hand-editor makes one: any frame count, with its check worked out (FNV-1a of the
// lines, as the file's header comment says).
std::string forgedRecording(const std::string& body, long frames) {
  std::uint32_t h = 2166136261u;
  auto line = [&](const std::string& text) {
    // The newline is part of what is hashed. Taking the bytes as unsigned char keeps those from
    // 0x80 up from being sign-extended into the upper bits of h, and the product wraps at 32 bits
    // as FNV-1a needs.
    for (unsigned char c : text + "\n") h = (h ^ c) * 16777619u;
  };
  std::string text;
  std::string lines = "busgame recording 1\nscene \"Profile\"\n" + body;
  // Hashes each line that ends in a newline, so body has to end in one; a last line without it
  // would be written but not hashed.
  for (std::size_t at = 0, next; (next = lines.find('\n', at)) != std::string::npos; at = next + 1) {
    line(lines.substr(at, next - at));
  }
  const std::string end = "end " + std::to_string(frames);
  // The end line is hashed without its check: for 100000 frames the hash covers "end 100000", and
  // the file then holds that text, a space and the check.
  line(end);
  // Eight hex digits and the terminating null; %08x keeps leading zeros.
  char check[9];
  std::snprintf(check, sizeof check, "%08x", h);
  return lines + end + " " + check + "\n";
}

// Opens `file` while the game already has `held` open: what the second game is told.
std::string openTwice(const fs::path& held, const fs::path& file) {
  // first lives until the function returns, so the second open meets a store that is still held.
  SqliteStore::OpenResult first = SqliteStore::open(held);
  if (!first.store) return "first open failed: " + first.error;
  first.store->setInt("coins", 9001);
  first.store->commit();
  SqliteStore::OpenResult second = SqliteStore::open(file);
  // "opened twice" matches no expected text, so a second open that succeeds fails the case.
  return second.store ? "opened twice" : second.error;
}

// A bus template whose spawner copies the bus it sits on.
const char* kSelfCopyingBus = R"({
  "templates": [{"name": "Bus", "components": [{"VehicleLoader": {"Vehicle": [{"ref": "Bus"}]}}]}],
  "objects": [{"name": "Spawn", "components": [{"VehicleLoader": {"Vehicle": [{"ref": "Bus"}]}}]}]})";

// How many root objects are called `name`, then the errors logged.
std::string countAndErrors(TestScene& t, const std::string& name) {
  // Adds 1 for each match, as the comparison converts to 0 or 1. Messages below the Error level
  // are left out of the result.
  int n = 0;
  for (const GameObject* o : t.scene().roots()) n += o->name() == name;
  std::string out = std::to_string(n) + " " + name;
  for (const LogEntry& e : t.log().entries())
    if (e.level == LogLevel::Error) out += " | " + e.message;
  return out;
}

// expected is only a part of the outcome, because messages also carry things that differ between
// runs, such as the temporary path or a process number.
struct Case {
  const char* what;
  std::function<std::string(const fs::path& dir)> outcome;
  const char* expected;
};

TEST(HostileInput, EachCaseEndsInAClearMessageOrTheSoundBehaviour) {
  const Case cases[] = {
      {"a hard link to the save",
       [](const fs::path& dir) {
         // The result is dropped at the end of the statement, which closes the store again but
         // leaves a file for the link to point to.
         SqliteStore::open(dir / "save.db");
         fs::create_hard_link(dir / "save.db", dir / "alias.db");
         return openTwice(dir / "save.db", dir / "alias.db");
       },
       "another copy of the game (process "},
      {"a symbolic link to the save",
       [](const fs::path& dir) {
         SqliteStore::open(dir / "save.db");
         fs::create_symlink(dir / "save.db", dir / "alias.db");
         return openTwice(dir / "save.db", dir / "alias.db");
       },
       "another copy of the game (process "},
      {"a dangling symbolic link as the save",
       [](const fs::path& dir) {
         // gone.db is never created, so the link leads nowhere.
         fs::create_symlink(dir / "gone.db", dir / "save.db");
         return SqliteStore::open(dir / "save.db").error;
       },
       "save.db': it is a symbolic link to '"},
      {"a template that copies itself, at load",
       [](const fs::path&) {
         TestScene t;
         t.runtime().loadSceneDocument(Json::parse(kSelfCopyingBus), "Loop");
         return countAndErrors(t, "Bus(Clone)");
       },
       "1 Bus(Clone) | instantiate: \"Bus(Clone)\" holds the object that copies it, so each copy would "
       "copy itself again; refused"},
      {"a template that copies itself, at run time",
       [](const fs::path&) {
         TestScene t;
         Json doc = Json::parse(kSelfCopyingBus);
         // Without objects there is no Spawn to make a copy at load; the first Bus(Clone) comes
         // from the instantiate call below, and the count must still be 1 after a step.
         doc["objects"] = Json::array();
         t.runtime().loadSceneDocument(doc, "Loop");
         t.scene().instantiate(*t.scene().findTemplate("Bus"));
         t.step();
         return countAndErrors(t, "Bus(Clone)");
       },
       "1 Bus(Clone) | instantiate: \"Bus(Clone)\" holds the object that copies it"},
      {"a disk too small for the log",
       [](const fs::path& dir) {
         // Declared outside the block because the listener refers to it for as long as the store
         // lives.
         std::string told;
         {
           SqliteStore::OpenResult r = SqliteStore::open(dir / "save.db");
           r.store->setProblemListener([&](const std::string& p) { told += p.empty() ? "| " : p + " "; });
           // Set after the open, so that creating the save is not limited. The strings alone come
           // to 400 times 500, or 200000 bytes, and a log holds whole pages, so one that only ever
           // grew would not fit in 262144 bytes.
           FaultyDisk::setSize(256 * 1024);
           for (int frame = 1; frame <= 400; ++frame) {
             r.store->setInt("frame", frame);
             // The letter changes with each frame, so every commit has new content to write.
             r.store->setString("odometer", std::string(500, static_cast<char>('a' + frame % 26)));
             r.store->commit();
           }
           // Problems reported on the way come before this text and do not fail the case; what
           // counts is that saving works at the end.
           told += r.store->saveFailing() ? "failing at the end" : "saving at the end";
         }
         // The limit belongs to the whole process, so it is lifted before the save is read back
         // and before later cases run.
         FaultyDisk::setSize(0);
         // Opens the file anew, so the frame number comes from what was saved and not from the
         // store that wrote it.
         return told + ", kept frame " + std::to_string(SqliteStore::open(dir / "save.db").store->getInt("frame"));
       },
       "saving at the end, kept frame 400"},
      {"a scene file larger than any scene",
       [](const fs::path& dir) { return sceneError(hugeFile(dir / "Big.json", 100u << 20)); },
       "Big.json: 104857600 bytes, more than a scene file may have (16777216)"},
      {"a FIFO as a scene file", [](const fs::path& dir) { return sceneError(fifo(dir / "F.json")); },
       "F.json: not a regular file but a FIFO; expected a scene file"},
      {"a FIFO as an input script", [](const fs::path& dir) { return scriptError(fifo(dir / "in.txt")); },
       "in.txt: not a regular file but a FIFO; expected an input script"},
      {"a link to an endless device as an input script",
       [](const fs::path& dir) { return scriptError(linkTo("/dev/zero", dir / "in.txt")); },
       "in.txt: not a regular file but a device; expected an input script"},
      {"a folder as an input script", [](const fs::path& dir) { return scriptError(folder(dir / "in.txt")); },
       "in.txt: not a regular file but a folder; expected an input script"},
      {"an input script larger than any script",
       [](const fs::path& dir) { return scriptError(hugeFile(dir / "in.txt", 5u << 20)); },
       "in.txt: 5242880 bytes, more than an input script may have (1048576)"},
      {"an unknown key in an input script",
       [](const fs::path& dir) {
         writeFile(dir / "in.txt", "1 tap Spacebar\n");
         return scriptError(dir / "in.txt");
       },
       "unknown key \"Spacebar\"; expected: tap <Key>"},
      {"a FIFO as a recording", [](const fs::path& dir) { return recordingError(fifo(dir / "r.rec")); },
       "r.rec: not a regular file but a FIFO; expected a recording"},
      {"a folder as a recording", [](const fs::path& dir) { return recordingError(folder(dir / "r.rec")); },
       "r.rec: not a regular file but a folder; expected a recording"},
      {"a dangling link as a recording",
       [](const fs::path& dir) { return recordingError(linkTo(dir / "gone.rec", dir / "r.rec")); },
       "r.rec: a symbolic link to a file that does not exist; expected a recording"},
      {"a recording that claims 24 million frames",
       [](const fs::path& dir) {
         // The check is valid, so only the claim can be refused: 24000000 is above the cap of
         // 5184000, which is 60 frames a second for 86400 seconds.
         writeFile(dir / "r.rec", forgedRecording("frame 1 0.0166666675\n", 24'000'000));
         return recordingError(dir / "r.rec");
       },
       "claims 24000000 frames, more than a recording may have (5184000, a day's)"},
      {"a recording that claims more frames than its lines hold",
       [](const fs::path& dir) {
         // 100000 is below the cap, so this claim has to be caught by comparing it with the single
         // frame line.
         writeFile(dir / "r.rec", forgedRecording("frame 1 0.0166666675\n", 100'000));
         return recordingError(dir / "r.rec");
       },
       "claims 100000 frames, more than its lines hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets an empty folder of its own, so names such as save.db and in.txt can be used
    // again.
    TempDir dir;
    const std::string got = c.outcome(dir.path());
    // EXPECT rather than ASSERT, so one failing case does not hide the ones after it.
    EXPECT_NE(got.find(c.expected), std::string::npos) << got;
  }
}

}  // namespace
}  // namespace bus::test
