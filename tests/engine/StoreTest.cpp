/*
 * Checks that a key-value store gives back exactly what was written, across restarts, killed
 * processes and damaged files. The StoreContract tests run the same checks on a memory store and
 * on an SQLite store; each backend supplies an open function that also plays the part of a
 * restart. The SQLite tests then look at the file from outside, through a second connection, a
 * child process killed with SIGKILL, or the raw bytes on disk. Much rests on one rule: destroying
 * an SQLite store commits it, so a test that wants writes to be lost must kill the process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "platform/FloatText.h"
#include "support/TempDir.h"

namespace bus::engine {
namespace {

namespace fs = std::filesystem;

// Floats are compared by their bits because == cannot tell 0.0 from -0.0 and calls a NaN unequal
// to itself.
std::uint32_t bits(float f) { return bitCast<std::uint32_t>(f); }
float fromBits(std::uint32_t b) { return bitCast<float>(b); }

using test::readBytes;
using test::TempDir;
using test::writeBytes;

// For files that must open without trouble: an error or a note fails the test. The store may still
// come back null, so callers that use it further assert it first. The text after << is evaluated
// only on failure, so front() is not called on an empty list.
std::unique_ptr<SqliteStore> openStore(const fs::path& file) {
  SqliteStore::OpenResult r = SqliteStore::open(file);
  EXPECT_TRUE(r.store) << r.error;
  EXPECT_TRUE(r.notes.empty()) << r.notes.front();
  return std::move(r.store);
}

// Files that open() moved aside, recognisable by a dot right after the save file's name.
std::vector<fs::path> movedAside(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // A moved file can take its -wal and -shm companions along; those are skipped so that each
    // move counts once. The live "save.db-wal" has no dot after the name and does not match.
    if (name.starts_with("save.db.") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
      out.push_back(e.path());
    }
  }
  // Directory iteration has no defined order.
  std::sort(out.begin(), out.end());
  return out;
}

// A separate connection to the file, as another process would see it.
class Observer {
 public:
  // Opened without the create flag, so a missing file is an error here and not a new, empty
  // database.
  explicit Observer(const fs::path& file) {
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  }
  ~Observer() { sqlite3_close_v2(db_); }
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  std::string query(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    // The text belongs to the statement and is gone after finalize, so it is copied into out
    // first. No row gives an empty string.
    if (sqlite3_step(stmt) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return out;
  }
  void exec(const char* sql) {
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A database written by someone else.
void createDatabase(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// ---- the contract, for both implementations ----

struct Backend {
  // Becomes the last part of the test names, so it may hold only letters, digits and underscores.
  const char* name;
  /// Returns the store to use next: a new one, or what a restarted program would see after `previous`.
  std::function<std::unique_ptr<KeyValueStore>(const fs::path& dir, std::unique_ptr<KeyValueStore> previous)>
      open;
};

// GoogleTest finds this by its name and argument types and uses it to print a parameter; otherwise
// it would dump the bytes of the struct.
void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

const Backend kBackends[] = {
    {"Memory",
     [](const fs::path&, std::unique_ptr<KeyValueStore> previous) -> std::unique_ptr<KeyValueStore> {
       // No previous store means the first opening of a test. Later the same object is handed back
       // after a commit, since a memory store has no file to be read from again.
       if (!previous) return std::make_unique<MemoryStore>();
       previous->commit();
       return previous;
     }},
    {"Sqlite",
     [](const fs::path& dir, std::unique_ptr<KeyValueStore> previous) -> std::unique_ptr<KeyValueStore> {
       // The old store has to be closed before the file is opened again; otherwise its uncommitted
       // writes would be missing from the new one.
       previous.reset();  // closing commits
       return openStore(dir / "save.db");
     }},
};

// What every getter must say about one key. A getter of the wrong type returns its default, so an
// int entry expects 0 float bits and an empty string besides its number.
struct Read {
  std::string key;
  bool has;
  int i;
  std::uint32_t floatBits;
  std::string s;
};

void expectReads(const KeyValueStore& store, const std::vector<Read>& reads) {
  for (const Read& r : reads) {
    SCOPED_TRACE("key '" + r.key + "'");
    EXPECT_EQ(store.hasKey(r.key), r.has);
    EXPECT_EQ(store.getInt(r.key), r.i);
    EXPECT_EQ(bits(store.getFloat(r.key)), r.floatBits);
    EXPECT_EQ(store.getString(r.key), r.s);
  }
}

// Runs each test once per backend. Checks go through store_, because reopening may replace the
// object: a reference taken before reopen() dangles with SQLite.
class StoreContract : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { store_ = GetParam().open(dir_.path(), nullptr); }
  void reopen() { store_ = GetParam().open(dir_.path(), std::move(store_)); }
  // Runs the checks on the live store, then again after a restart.
  void expectBeforeAndAfterReopen(const std::function<void()>& check) {
    // The first round sees writes that may still be pending, the second what was committed. The
    // trace added in between tells which of the two failed.
    check();
    reopen();
    SCOPED_TRACE("after reopening");
    check();
  }

  // Declared before store_ and therefore destroyed after it, so the store can still commit and
  // close its file in a folder that exists.
  TempDir dir_;
  std::unique_ptr<KeyValueStore> store_;
};

TEST_P(StoreContract, ReadsGiveTheStoredTypeOrTheDefault) {
  // A NaN with extra bits set. Storing it through a conversion to text or to another float type
  // could lose them; the check on the raw bits would show that.
  const std::uint32_t nanWithPayload = 0x7fc12345u;
  KeyValueStore& s = *store_;
  s.setInt("int", -7);
  s.setInt("int.min", std::numeric_limits<std::int32_t>::min());
  s.setInt("int.max", std::numeric_limits<std::int32_t>::max());
  s.setInt("int.zero", 0);
  s.setFloat("float", 1.5f);
  s.setFloat("float.negzero", -0.0f);
  s.setFloat("float.nan", fromBits(nanWithPayload));
  s.setFloat("float.denormal", fromBits(1));
  s.setFloat("float.inf", -std::numeric_limits<float>::infinity());
  s.setString("string.number", "42");
  s.setString("string.empty", "");
  // The length is given because the constructor would otherwise stop at the zero byte and store
  // just "a".
  s.setString("string.nul", std::string("a\0b", 3));
  // The literal is split because the letter e is a hex digit: written in one piece, \x9fe would be
  // read as a single escape that is too large for a char.
  s.setString("string.utf8",
              "Stra\xc3\x9f"
              "e \xe2\x9c\x93");
  // The empty string is an ordinary key, not a sign for "no key".
  s.setString("", "empty key");

  // "INT" is missing although "int" exists, so keys are case-sensitive. "string.number" reads as 0
  // through getInt: text is not converted.
  const std::vector<Read> reads = {
      {"missing", false, 0, 0, ""},
      {"INT", false, 0, 0, ""},
      {"int", true, -7, 0, ""},
      {"int.min", true, std::numeric_limits<std::int32_t>::min(), 0, ""},
      {"int.max", true, std::numeric_limits<std::int32_t>::max(), 0, ""},
      {"int.zero", true, 0, 0, ""},
      {"float", true, 0, bits(1.5f), ""},
      {"float.negzero", true, 0, bits(-0.0f), ""},
      {"float.nan", true, 0, nanWithPayload, ""},
      {"float.denormal", true, 0, 1, ""},
      {"float.inf", true, 0, bits(-std::numeric_limits<float>::infinity()), ""},
      {"string.number", true, 0, 0, "42"},
      {"string.empty", true, 0, 0, ""},
      {"string.nul", true, 0, 0, std::string("a\0b", 3)},
      {"string.utf8", true, 0, 0,
       "Stra\xc3\x9f"
       "e \xe2\x9c\x93"},
      {"", true, 0, 0, "empty key"},
  };
  expectBeforeAndAfterReopen([&] { expectReads(*store_, reads); });
}

TEST_P(StoreContract, WritingAnotherTypeReplacesTheValue) {
  struct Case {
    // Serves as the description and as the key in the store, which keeps the cases apart while
    // they share one store.
    std::string key;
    std::function<void(KeyValueStore&, const std::string&)> first, second;
    Read expected;
  };
  using S = KeyValueStore;
  const std::vector<Case> cases = {
      {"int then string",
       [](S& s, auto& k) { s.setInt(k, 5); },
       [](S& s, auto& k) { s.setString(k, "x"); },
       {"", true, 0, 0, "x"}},
      {"string then float",
       [](S& s, auto& k) { s.setString(k, "x"); },
       [](S& s, auto& k) { s.setFloat(k, 2); },
       {"", true, 0, bits(2.0f), ""}},
      {"float then equal int",
       [](S& s, auto& k) { s.setFloat(k, 1); },
       [](S& s, auto& k) { s.setInt(k, 1); },
       {"", true, 1, 0, ""}},
      {"int then equal float",
       [](S& s, auto& k) { s.setInt(k, 1); },
       [](S& s, auto& k) { s.setFloat(k, 1); },
       {"", true, 0, bits(1.0f), ""}},
      {"string then int of its text",
       [](S& s, auto& k) { s.setString(k, "7"); },
       [](S& s, auto& k) { s.setInt(k, 7); },
       {"", true, 7, 0, ""}},
      {"zero then negative zero",
       [](S& s, auto& k) { s.setFloat(k, 0.0f); },
       [](S& s, auto& k) { s.setFloat(k, -0.0f); },
       {"", true, 0, bits(-0.0f), ""}},
  };
  std::vector<Read> reads;
  // The first values are written and the final expectations collected in the same pass. The key in
  // the table is left empty and filled in here, so it is written down once.
  for (const Case& c : cases) {
    c.first(*store_, c.key);
    reads.push_back(c.expected);
    reads.back().key = c.key;
  }
  // Half the cases change type within one commit, half across a commit.
  reopen();
  // The reopen() above has committed the first values, so each write here replaces a stored value
  // of another type or, in the last case, one that differs only in its sign bit.
  for (const Case& c : cases) c.second(*store_, c.key);
  expectBeforeAndAfterReopen([&] {
    expectReads(*store_, reads);
    // A replaced value must not leave its old entry behind under the other type.
    EXPECT_EQ(store_->entries().size(), cases.size());
  });
}

TEST_P(StoreContract, DeletesSurviveAndLaterWritesWin) {
  KeyValueStore& s = *store_;
  s.setInt("a", 1);
  s.setInt("b", 2);
  s.setString("c", "three");
  reopen();

  store_->deleteKey("b");
  // Deleting a key that does not exist is allowed and changes nothing.
  store_->deleteKey("missing");
  expectBeforeAndAfterReopen([&] {
    expectReads(*store_, {{"a", true, 1, 0, ""}, {"b", false, 0, 0, ""}, {"c", true, 0, 0, "three"}});
  });

  // Writes after a deleteAll in the same commit must not be wiped by it.
  store_->deleteAll();
  store_->setInt("c", 30);
  expectBeforeAndAfterReopen([&] {
    ASSERT_EQ(store_->entries().size(), 1u);
    expectReads(*store_, {{"a", false, 0, 0, ""}, {"c", true, 30, 0, ""}});
  });

  // Delete and write of one key within a single commit: the later write must win, also over the
  // earlier value of another type.
  store_->deleteKey("c");
  store_->setString("c", "back");
  expectBeforeAndAfterReopen([&] { expectReads(*store_, {{"c", true, 0, 0, "back"}}); });

  // The reverse order of the case above: here deleteAll() comes last and takes the pending write
  // with it.
  store_->setInt("d", 4);
  store_->deleteAll();
  expectBeforeAndAfterReopen([&] { EXPECT_TRUE(store_->entries().empty()); });
}

TEST_P(StoreContract, EntriesAreSortedByKeyBytes) {
  // Byte order: upper case before lower, a prefix before its extensions, and UTF-8 after ASCII.
  for (const char* key : {"b", "\xc3\xa4", "a.b", "B", "ab", "a", ""}) store_->setInt(key, 1);
  // Changes two types after the fact, to show that an entry keeps its place in the order when its
  // value is replaced.
  store_->setFloat("ab", 2.5f);
  store_->setString("B", "s");
  expectBeforeAndAfterReopen([&] {
    const std::vector<StoredEntry> entries = store_->entries();
    std::vector<std::string> keys;
    for (const StoredEntry& e : entries) keys.push_back(e.key);
    // "a.b" comes before "ab" because the dot is byte 0x2e and b is 0x62. The two bytes of the
    // umlaut are above 0x7f and so come last.
    EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "a.b", "ab", "b", "\xc3\xa4"}));
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[1].value, StoredValue(std::string("s")));
    EXPECT_EQ(entries[4].value, StoredValue(2.5f));
    // The type is spelled out so that the comparison is certain to pick the 32-bit integer
    // alternative.
    EXPECT_EQ(entries[5].value, StoredValue(std::int32_t{1}));
  });
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreContract, testing::ValuesIn(kBackends),
                         [](const testing::TestParamInfo<Backend>& info) {
                           return std::string(info.param.name);
                         });

// ---- MemoryStore's test helpers ----

TEST(MemoryStore, DiscardUncommittedActsLikeARestartAfterAKill) {
  MemoryStore s;
  s.setInt("kept", 1);
  s.setInt("changed", 1);
  s.commit();
  s.setInt("kept", 1);  // unchanged: not a write
  EXPECT_FALSE(s.hasUncommittedWrites());
  s.setInt("changed", 2);
  s.setInt("new", 3);
  s.deleteKey("kept");
  s.commit();
  s.deleteAll();
  s.setInt("lost", 4);
  s.discardUncommitted();
  EXPECT_EQ(s.commitCount(), 2);
  // "changed" and "new" remain, as they stood at the second commit.
  EXPECT_EQ(s.entries().size(), 2u);
  EXPECT_EQ(s.getInt("changed"), 2);
  EXPECT_EQ(s.getInt("new"), 3);
}

// ---- SqliteStore ----

class SqliteStoreTest : public testing::Test {
 protected:
  fs::path file() const { return dir_.path() / "save.db"; }
  TempDir dir_;
};

TEST_F(SqliteStoreTest, FileIsMarkedAsOursAndUsesWriteAheadLogging) {
  { openStore(file())->setInt("k", 1); }
  Observer o(file());
  // The id is read through a separate connection, after the store has closed the file. That shows
  // it is saved in the file and not just set on the store's own connection.
  EXPECT_EQ(o.query("PRAGMA application_id"), std::to_string(SqliteStore::kApplicationId));
  EXPECT_EQ(o.query("PRAGMA journal_mode"), "wal");
}

// Runs body in a child process that is killed with SIGKILL once it has called ready() and `after` has
// passed. body must not return: leaving its scope would run the store's destructor, which commits.
void runInKilledChild(const std::function<void(const std::function<void()>& ready)>& body,
                      std::chrono::milliseconds after = std::chrono::milliseconds(0)) {
  // The child reports over this pipe that body has reached the point worth killing at; guessing
  // with a delay alone would make the test depend on the speed of the machine.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(pipeFds[0]);
    // The child leaves with _exit, which skips destructors and exit handlers that belong to the
    // parent's test run. The codes tell the failures apart: 2 for a store that did not open, 3 for
    // a failed report, 4 for a body that returned.
    body([&] {
      const char byte = 'r';
      if (::write(pipeFds[1], &byte, 1) != 1) ::_exit(3);
    });
    ::_exit(4);
  }
  ::close(pipeFds[1]);
  char byte = 0;
  // The parent has already closed its own writing end. So if the child dies early the read returns
  // 0 instead of waiting forever for a byte that cannot come.
  const ssize_t got = ::read(pipeFds[0], &byte, 1);
  ::close(pipeFds[0]);
  if (got == 1) std::this_thread::sleep_for(after);
  ::kill(pid, SIGKILL);
  int status = 0;
  // The child is collected before the result is judged, so a failing check does not leave a dead
  // process behind.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_EQ(got, 1) << "the child died before it was ready";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
}

TEST_F(SqliteStoreTest, KilledProcessKeepsCommittedWritesAndDropsTheRest) {
  { openStore(file())->setString("old", "gone after deleteAll"); }
  const fs::path path = file();
  runInKilledChild([&](const std::function<void()>& ready) {
    // Opened inside the child, since an SQLite connection must not be carried across a fork.
    SqliteStore::OpenResult r = SqliteStore::open(path);
    if (!r.store) ::_exit(2);
    KeyValueStore& s = *r.store;
    s.deleteAll();
    for (int frame = 0; frame < 20; ++frame) {
      s.setInt("frame", frame);
      s.setFloat("odometer", 0.1f * static_cast<float>(frame));
      s.commit();
    }
    s.setString("name", "committed");
    s.commit();
    // From here to ready() nothing is committed: a changed value, a new key and a deletion, each
    // of which must be gone after the kill.
    s.setString("name", "uncommitted");
    s.setInt("never", 1);
    s.deleteKey("frame");
    ready();
    // Waits for the signal. Returning would destroy r, and its destructor would commit what is
    // meant to be lost.
    for (;;) ::pause();
  });

  auto store = openStore(file());
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->hasKey("old"));
  EXPECT_FALSE(store->hasKey("never"));
  EXPECT_EQ(store->getInt("frame"), 19);
  // Computed with the same float operation as in the child, so the bits must agree exactly.
  EXPECT_EQ(bits(store->getFloat("odometer")), bits(0.1f * 19.0f));
  EXPECT_EQ(store->getString("name"), "committed");
  // These are frame, odometer and name. The deletion of "old" was committed along with frame 0.
  EXPECT_EQ(store->entries().size(), 3u);
}

TEST_F(SqliteStoreTest, KillDuringCommitsLeavesAWholeCommit) {
  std::vector<std::string> keys;
  for (int k = 0; k < 200; ++k) keys.push_back(std::to_string(k));
  const fs::path path = file();
  // The kill comes 5, 15 and 25 ms after the first commit, to hit different moments. The rounds
  // share one file, so later ones also start from a file whose last writer was killed.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    runInKilledChild(
        [&](const std::function<void()>& ready) {
          SqliteStore::OpenResult r = SqliteStore::open(path);
          if (!r.store) ::_exit(2);
          for (int n = 1;; ++n) {
            // Each commit gives every key the same number. Two different numbers after the kill
            // would mean that a commit was stored in part.
            for (const std::string& k : keys) r.store->setInt(k, n);
            r.store->commit();
            // Reported after the first commit, so there is at least one complete commit to find.
            if (n == 1) ready();
          }
        },
        std::chrono::milliseconds(5 + 10 * round));
    auto store = openStore(path);
    ASSERT_TRUE(store);
    // Any commit may turn out to be the last one. The first key tells which it was, and the other
    // 199 must agree with it.
    const int n = store->getInt(keys[0]);
    EXPECT_GE(n, 1);
    for (const std::string& k : keys) ASSERT_EQ(store->getInt(k), n) << "key " << k;
  }
}

TEST_F(SqliteStoreTest, CommitWritesToDiskOnlyWhenSomethingChanged) {
  auto store = openStore(file());
  ASSERT_TRUE(store);
  const float nan = fromBits(0x7fc00001u);
  store->setInt("i", 5);
  store->setFloat("f", 0.0f);
  store->setFloat("nan", nan);
  store->setString("s", "text");
  store->commit();

  // data_version changes for this connection exactly when another connection has committed.
  Observer observer(file());
  using Write = std::function<void(SqliteStore&)>;
  struct Case {
    const char* name;
    Write write;
    bool changes;
  };
  // The cases run in order on one store and build on each other: "changed int" leaves 6 in "i", so
  // the later float 6.0 is an equal number of another type. "delete all when empty" needs the one
  // before it.
  const Case cases[] = {
      {"nothing written", [](SqliteStore&) {}, false},
      {"same int", [](SqliteStore& s) { s.setInt("i", 5); }, false},
      {"same float", [](SqliteStore& s) { s.setFloat("f", 0.0f); }, false},
      {"same NaN", [&](SqliteStore& s) { s.setFloat("nan", nan); }, false},
      {"same string", [](SqliteStore& s) { s.setString("s", "text"); }, false},
      {"delete of a missing key", [](SqliteStore& s) { s.deleteKey("missing"); }, false},
      {"changed int", [](SqliteStore& s) { s.setInt("i", 6); }, true},
      {"negative zero", [](SqliteStore& s) { s.setFloat("f", -0.0f); }, true},
      {"equal number of another type", [](SqliteStore& s) { s.setFloat("i", 6.0f); }, true},
      {"changed string", [](SqliteStore& s) { s.setString("s", "text2"); }, true},
      {"delete", [](SqliteStore& s) { s.deleteKey("s"); }, true},
      {"delete all", [](SqliteStore& s) { s.deleteAll(); }, true},
      {"delete all when empty", [](SqliteStore& s) { s.deleteAll(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = observer.query("PRAGMA data_version");
    c.write(*store);
    // Checked before the commit: writing the value already stored must not even mark the store as
    // changed. The data_version check then confirms it from outside.
    EXPECT_EQ(store->hasUncommittedWrites(), c.changes);
    store->commit();
    EXPECT_EQ(observer.query("PRAGMA data_version") != before, c.changes);
  }
}

TEST_F(SqliteStoreTest, FailedCommitKeepsWritesForTheNextOne) {
  auto store = openStore(file());
  ASSERT_TRUE(store);
  store->setInt("k", 1);
  {
    // A second connection takes the write lock. BEGIN IMMEDIATE takes it at once, where a plain
    // BEGIN would wait for the first write.
    Observer other(file());
    other.exec("BEGIN IMMEDIATE");  // another writer holds the file
    // A failed commit is reported through lastError() and the writes stay pending, so the caller
    // can go on and try again later.
    store->commit();
    EXPECT_NE(store->lastError().find("save.db"), std::string::npos) << store->lastError();
    EXPECT_TRUE(store->hasUncommittedWrites());
    other.exec("ROLLBACK");
  }
  store->commit();
  // A commit that succeeds clears the old error.
  EXPECT_EQ(store->lastError(), "");
  EXPECT_EQ(Observer(file()).query("SELECT value FROM kv WHERE key = 'k'"), "1");
}

// A real save file with enough rows to span many pages.
void makeLargeSave(const fs::path& file) {
  auto store = openStore(file);
  // About 200,000 bytes of values, many times one page. The store is closed on return, so the
  // cases that damage the file work on complete contents.
  for (int i = 0; i < 2000; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
}

TEST_F(SqliteStoreTest, UnusableFilesAreMovedAsideUntouched) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    // False only for the empty file, which is used as a new database and not set aside.
    bool movedAside;
    std::string wal;  // a companion file to leave next to it, if any
    // How many values the new store must have recovered from the damaged file; for most cases
    // none.
    std::size_t salvaged = 0;
  };
  const Case cases[] = {
      {"garbage",
       [](const fs::path& f) {
         std::string text;
         for (int i = 0; i < 300; ++i) text += "this is not a database\n";
         writeBytes(f, text);
       },
       true, "stale write-ahead log"},
      {"truncated database",
       [](const fs::path& f) {
         makeLargeSave(f);
         fs::resize_file(f, fs::file_size(f) / 2);
       },
       true, ""},
      {"scrambled first page",
       [](const fs::path& f) {
         makeLargeSave(f);
         std::string bytes = readBytes(f);
         // The first 100 bytes are the SQLite file header and stay as they are, so the file still
         // looks like a database and the damage shows only when its contents are read.
         for (std::size_t i = 100; i < 4096; ++i) bytes[i] = '\x5a';
         writeBytes(f, bytes);
       },
       true, ""},
      {"pages lost from the tree, though every value reads",
       [](const fs::path& f) {
         makeLargeSave(f);
         std::string bytes = readBytes(f);
         // SQLite keeps its page size in two bytes, high byte first: 0x10 and 0x00 give 16 x 256 =
         // 4096. The casts stop a byte above 0x7f from turning negative.
         const std::size_t pageSize =
             (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
         // Claims three pages more than there are, and the zeroed pages appended below make the
         // file size agree. They belong to no table and no free list, so a structure check
         // complains while all 2000 values can still be read.
         const std::uint32_t pages = static_cast<std::uint32_t>(bytes.size() / pageSize) + 3;
         for (int i = 0; i < 4; ++i)
           bytes[28 + i] = static_cast<char>(pages >> (24 - 8 * i));  // header page count
         bytes.append(3 * pageSize, '\0');
         writeBytes(f, bytes);
       },
       true, "", 2000},
      {"database of another program",
       [](const fs::path& f) {
         // A sound database, but with a different application id, so it must be treated as someone
         // else's and set aside.
         createDatabase(f, "PRAGMA application_id=7; CREATE TABLE t(x); INSERT INTO t VALUES(1);");
       },
       true, ""},
      {"empty file", [](const fs::path& f) { writeBytes(f, ""); }, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path f = dir.path() / "save.db";
    c.make(f);
    if (!c.wal.empty()) writeBytes(fs::path(f.string() + "-wal"), c.wal);
    // Taken after the damage and before opening, as the moved file must match these bytes exactly.
    const std::string original = readBytes(f);

    SqliteStore::OpenResult r = SqliteStore::open(f);
    ASSERT_TRUE(r.store) << r.error;
    EXPECT_EQ(r.store->entries().size(), c.salvaged);
    const std::vector<fs::path> moved = movedAside(dir.path());
    if (!c.movedAside) {
      EXPECT_TRUE(r.notes.empty());
      EXPECT_TRUE(moved.empty());
      continue;
    }
    ASSERT_EQ(moved.size(), 1u);
    ASSERT_EQ(r.notes.size(), 1u);
    // The note has to give the full new path, so the user can find the old file.
    EXPECT_NE(r.notes[0].find(moved[0].string()), std::string::npos) << r.notes[0];
    if (c.salvaged > 0) {
      EXPECT_NE(r.notes[0].find(std::to_string(c.salvaged) + " values"), std::string::npos) << r.notes[0];
    }
    EXPECT_EQ(readBytes(moved[0]), original);
    if (!c.wal.empty()) {
      // A write-ahead log moves along under the matching name. Left behind, it would lie next to
      // the new save.db, which it does not belong to.
      EXPECT_EQ(readBytes(moved[0].string() + "-wal"), c.wal);
    }

    // The fresh store works and is not taken for damaged next time.
    r.store->setInt("fresh", 1);
    // Closing writes the new value to the file, so the next opening reads it from disk.
    r.store.reset();
    auto again = openStore(f);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getInt("fresh"), 1);
    EXPECT_EQ(again->entries().size(), c.salvaged + 1);
  }
}

TEST_F(SqliteStoreTest, MovingAsideNeverOverwritesAnEarlierOne) {
  for (const char* text : {"first garbage", "second garbage", "third garbage"}) {
    writeBytes(file(), text);
    // The store is a temporary and closes at the end of this statement. The next round can then
    // overwrite save.db with new garbage.
    ASSERT_TRUE(SqliteStore::open(file()).store);
  }
  std::vector<std::string> contents;
  for (const fs::path& p : movedAside(dir_.path())) contents.push_back(readBytes(p));
  // The contents are sorted because the test does not rely on how moved files are numbered or
  // named.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage", "third garbage"}));
}

TEST_F(SqliteStoreTest, UnusablePathsGiveAnErrorNamingPathAndReason) {
  writeBytes(dir_.path() / "file", "a regular file");
  fs::create_directories(dir_.path() / "folder");
  // Carries our application id with a much higher schema version: a file from a later program,
  // with data in it that this one cannot judge.
  createDatabase(dir_.path() / "newer.db",
                 "PRAGMA application_id=" + std::to_string(SqliteStore::kApplicationId) +
                     "; PRAGMA user_version=99;"
                     " CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER, value);");
  const std::string newerBytes = readBytes(dir_.path() / "newer.db");
  struct Case {
    fs::path file;
    // The path the message must quote. It can differ from the file asked for: when the folder is
    // the obstacle, the folder is named.
    fs::path named;
    std::string reason;
  };
  const Case cases[] = {
      {dir_.path() / "file" / "save.db", dir_.path() / "file", "not a folder"},
      {dir_.path() / "file" / "sub" / "save.db", dir_.path() / "file" / "sub", "Not a directory"},
      {dir_.path() / "folder", dir_.path() / "folder", "not a regular file"},
      {dir_.path() / "newer.db", dir_.path() / "newer.db", "newer version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    SqliteStore::OpenResult r = SqliteStore::open(c.file);
    EXPECT_FALSE(r.store);
    EXPECT_NE(r.error.find("'" + c.named.string() + "'"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
  // A file from a newer version is refused and left alone. Moving it aside like a damaged one
  // would take the player's save away from the newer program.
  EXPECT_EQ(readBytes(dir_.path() / "newer.db"), newerBytes);
  EXPECT_TRUE(movedAside(dir_.path()).empty());
}

TEST(DefaultSavePath, PrefersXdgDataHomeThenHome) {
  // Environment variables belong to the whole process, so the old values are kept and put back for
  // the tests that follow. The optional separates "not set" from "set to nothing".
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
  }
  struct Case {
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  // An XDG_DATA_HOME that is empty or relative counts as not set, and HOME decides. With neither
  // of them the save goes into the current folder.
  const Case cases[] = {
      {"/data", "/home/p", "/data/busgame/save.db"},
      {"", "/home/p", "/home/p/.local/share/busgame/save.db"},
      {"relative/data", "/home/p", "/home/p/.local/share/busgame/save.db"},
      {nullptr, "/home/p", "/home/p/.local/share/busgame/save.db"},
      {nullptr, nullptr, "./busgame-save.db"},
      {"/data", nullptr, "/data/busgame/save.db"},
  };
  // A null value removes the variable, which setenv cannot do: it can only make it empty.
  auto set = [](const char* name, const char* value) {
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  };
  for (const Case& c : cases) {
    set("XDG_DATA_HOME", c.xdg);
    set("HOME", c.home);
    EXPECT_EQ(defaultSavePath(), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
  for (const Saved& s : saved) set(s.name, s.value ? s.value->c_str() : nullptr);
}

}  // namespace
}  // namespace bus::engine
