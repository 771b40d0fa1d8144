// What a player's machine or a hand-edited file can throw at the game: a save opened under a second name,
// a template that copies itself, a disk too small for the save's log, files that are huge, endless or
// not files at all, a recording that claims more than it holds. Each ends in a clear message or in the
// sound behaviour.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "FaultyDisk.h"
#include "engine/store/SqliteStore.h"
#include "platform/Scene.h"
#include "support/TempDir.h"
#include "support/TestScene.h"

namespace bus::test {
namespace {

namespace fs = std::filesystem;
using engine::SqliteStore;

// Opens `file` while the game already has `held` open: what the second game is told.
std::string openTwice(const fs::path& held, const fs::path& file) {
  SqliteStore::OpenResult first = SqliteStore::open(held);
  if (!first.store) return "first open failed: " + first.error;
  first.store->setInt("coins", 9001);
  first.store->commit();
  SqliteStore::OpenResult second = SqliteStore::open(file);
  return second.store ? "opened twice" : second.error;
}

// A bus template whose spawner copies the bus it sits on.
const char* kSelfCopyingBus = R"({
  "templates": [{"name": "Bus", "components": [{"VehicleLoader": {"Vehicle": [{"ref": "Bus"}]}}]}],
  "objects": [{"name": "Spawn", "components": [{"VehicleLoader": {"Vehicle": [{"ref": "Bus"}]}}]}]})";

// How many root objects are called `name`, then the errors logged.
std::string countAndErrors(TestScene& t, const std::string& name) {
  int n = 0;
  for (const GameObject* o : t.scene().roots()) n += o->name() == name;
  std::string out = std::to_string(n) + " " + name;
  for (const LogEntry& e : t.log().entries())
    if (e.level == LogLevel::Error) out += " | " + e.message;
  return out;
}

struct Case {
  const char* what;
  std::function<std::string(const fs::path& dir)> outcome;
  const char* expected;
};

TEST(HostileInput, EachCaseEndsInAClearMessageOrTheSoundBehaviour) {
  const Case cases[] = {
      {"a hard link to the save",
       [](const fs::path& dir) {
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
         doc["objects"] = Json::array();
         t.runtime().loadSceneDocument(doc, "Loop");
         t.scene().instantiate(*t.scene().findTemplate("Bus"));
         t.step();
         return countAndErrors(t, "Bus(Clone)");
       },
       "1 Bus(Clone) | instantiate: \"Bus(Clone)\" holds the object that copies it"},
      {"a disk too small for the log",
       [](const fs::path& dir) {
         std::string told;
         {
           SqliteStore::OpenResult r = SqliteStore::open(dir / "save.db");
           r.store->setProblemListener([&](const std::string& p) { told += p.empty() ? "| " : p + " "; });
           FaultyDisk::setSize(256 * 1024);
           for (int frame = 1; frame <= 400; ++frame) {
             r.store->setInt("frame", frame);
             r.store->setString("odometer", std::string(500, static_cast<char>('a' + frame % 26)));
             r.store->commit();
           }
           told += r.store->saveFailing() ? "failing at the end" : "saving at the end";
         }
         FaultyDisk::setSize(0);
         return told + ", kept frame " + std::to_string(SqliteStore::open(dir / "save.db").store->getInt("frame"));
       },
       "saving at the end, kept frame 400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string got = c.outcome(dir.path());
    EXPECT_NE(got.find(c.expected), std::string::npos) << got;
  }
}

}  // namespace
}  // namespace bus::test
