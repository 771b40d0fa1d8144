// Save files in the states a player's machine leaves them in: a stray log, a full disk, a damaged page,
// strings that are not UTF-8, a second game on the same file.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FaultyDisk.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoredValues.h"
#include "support/TempDir.h"

namespace bus::test {
namespace {

namespace fs = std::filesystem;
using engine::SqliteStore;
using Values = std::map<std::string, StoredValue>;

// The offset tells a later write from an earlier one under the same keys: numbered("a", 51, 1000)
// gives a0 = 1000 up to a50 = 1050.
Values numbered(const std::string& prefix, int count, int offset = 0) {
  Values v;
  for (int i = 0; i < count; ++i) v[prefix + std::to_string(i)] = std::int32_t{i + offset};
  return v;
}

// A variant holds one alternative at a time, so at most one of the three setters runs for each
// value. Nothing is committed here; that is left to the caller or to closing the store.
void write(SqliteStore& s, const Values& values) {
  for (const auto& [key, value] : values) {
    if (auto* i = std::get_if<std::int32_t>(&value)) s.setInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) s.setFloat(key, *f);
    if (auto* t = std::get_if<std::string>(&value)) s.setString(key, *t);
  }
}

// A save holding values, closed as the game closes it.
void makeSave(const fs::path& file, const Values& values) {
  // The store is closed when r goes out of scope, so the file can be copied or edited once this
  // returns. A failed ASSERT leaves only this helper, which is why the test checks for fatal
  // failures after preparing a case.
  SqliteStore::OpenResult r = SqliteStore::open(file);
  ASSERT_TRUE(r.store) << r.error;
  write(*r.store, values);
}

// A session that commits each batch and then dies before closing, leaving its log beside the file.
void crashAfter(const fs::path& file, const std::vector<Values>& batches) {
  // The session runs in a child process because only a process that ends without closing the store
  // leaves the log as a crash would. Exit codes 2 and 3 tell a failed open from a failed commit.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SqliteStore::OpenResult r = SqliteStore::open(file);
    if (!r.store) ::_exit(2);
    for (const Values& batch : batches) {
      write(*r.store, batch);
      r.store->commit();
      if (r.store->saveFailing()) ::_exit(3);
    }
    ::_exit(0);  // no destructors: nothing is folded back into the file
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  // Without a log beside the file, the cases built on this would pass or fail for the wrong
  // reason.
  ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

// Runs SQL on a closed save as another program (or an older game) would.
void runSql(const fs::path& file, const char* sql) {
  // Goes straight to SQLite, past SqliteStore and the checks it keeps. The connection is closed
  // before the store opens the file, and sqlite3_free accepts the null left when no error was set.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Collecting into a map makes the comparison independent of the order in which entries() lists
// them.
Values contents(const SqliteStore& s) {
  Values v;
  for (const StoredEntry& e : s.entries()) v[e.key] = e.value;
  return v;
}

// What open() moved aside: the file name it got, and the bytes of it and of its log.
struct Aside {
  fs::path path;
  std::string bytes, log;
};

// Names are matched with the dot after "save.db", so the live save and its own log are not
// counted. A log or shared-memory file is skipped as an entry, and the log is read along with the
// file it belongs to.
std::vector<Aside> keptAside(const fs::path& dir) {
  std::vector<Aside> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (!name.starts_with("save.db.") || name.ends_with("-wal") || name.ends_with("-shm")) continue;
    out.push_back({e.path(), readBytes(e.path()), readBytes(e.path().string() + "-wal")});
  }
  return out;
}

// The defaults describe a store that opens empty, without a note and with nothing kept aside; a
// case names only what differs.
struct Expected {
  Values values{};
  /// Fewer may come back, as long as at least this many do and each is right; -1: exactly values.
  int atLeast = -1;
  std::string note{};            // in the single note open() gives; empty: no note
  std::string error{};           // open() refuses, saying this
  std::optional<Aside> aside{};  // what must be kept aside, byte for byte ("" log: none)
};

struct Case {
  const char* name;
  // Builds the state on disk and returns what open() should make of it. A store put in holder
  // stays open while the test opens the file again.
  std::function<Expected(const fs::path& file, std::unique_ptr<SqliteStore>& holder)> prepare;
  bool diskFull = false;
};

TEST(DamagedStore, EachStateOpensToTheRightValuesAndKeepsWhatItCannotUse) {
  const Case cases[] = {
      {"a log left by another save, which was then copied into place",
       [](const fs::path& file, std::unique_ptr<SqliteStore>&) {
         const fs::path other = file.parent_path() / "other.db";
         makeSave(other, numbered("a", 350));
         crashAfter(file, {numbered("b", 51)});
         // Read before open() runs, since open() may move the log. The path in Aside stays empty
         // because the name it will get is not known here.
         const std::string log = readBytes(file.string() + "-wal");
         fs::copy_file(other, file, fs::copy_options::overwrite_existing);
         return Expected{.values = numbered("a", 350),
                         .note = "belongs to another save",
                         .aside = Aside{{}, readBytes(other), log}};
       }},
      {"a log left beside an older copy of the same save",
       [](const fs::path& file, std::unique_ptr<SqliteStore>&) {
         const fs::path backup = file.parent_path() / "backup.db";
         makeSave(file, numbered("a", 100));
         fs::copy_file(file, backup);
         // Enough pages for the log to be folded in and started over once before the crash.
         std::vector<Values> batches;
         // Each batch rewrites the same 300 keys with 3,000-byte strings, about 900 kB, so six
         // batches put some 5.4 MB through the log while the data itself stays the size of one.
         for (int b = 0; b < 6; ++b) {
           Values big;
           for (int i = 0; i < 300; ++i) big["big" + std::to_string(i)] = std::string(3000, char('a' + b));
           batches.push_back(big);
         }
         // A small last batch, so that the log ends in commits the older copy has never seen. None
         // of them may show up in the result.
         batches.push_back(numbered("after", 5));
         crashAfter(file, batches);
         const std::string log = readBytes(file.string() + "-wal");
         fs::copy_file(backup, file, fs::copy_options::overwrite_existing);
         return Expected{.values = numbered("a", 100),
                         .note = "belongs to another save",
                         .aside = Aside{{}, readBytes(backup), log}};
       }},
      {"a log whose save file was deleted",
       [](const fs::path& file, std::unique_ptr<SqliteStore>&) {
         crashAfter(file, {numbered("b", 5)});
         fs::remove(file);
         return Expected{.note = "a new save file was started"};
       }},
      {"its own log after a crash, which is applied",
       [](const fs::path& file, std::unique_ptr<SqliteStore>&) {
         makeSave(file, numbered("a", 350));
         crashAfter(file, {numbered("a", 51, 1000)});
         Values v = numbered("a", 350);
         // The 51 logged values replace a0 to a50, while a51 to a349 keep what the closed save
         // held. This is ordinary recovery, so no note is expected.
         for (auto& [k, value] : numbered("a", 51, 1000)) v[k] = value;
         return Expected{.values = v};
       }},
      {"a damaged page, with the values around it still readable",
       [](const fs::path& file, std::unique_ptr<SqliteStore>&) {
         // Counting from 1000 gives all keys the same length, so their text order is also their
         // number order.
         Values v;
         for (int i = 0; i < 350; ++i) v["key" + std::to_string(1000 + i)] = "value " + std::string(80, 'x');
         makeSave(file, v);
         std::string bytes = readBytes(file);
         const std::size_t page = 4096;
         // Rounds down to the start of a page, so exactly one page is overwritten: in a file of 15
         // pages, 15 / 2 = 7 gives offset 28672. The first page, which holds SQLite's header, is
         // left whole.
         const std::size_t middle = (bytes.size() / page / 2) * page;
         std::fill(bytes.begin() + static_cast<long>(middle),
                   bytes.begin() + static_cast<long>(middle + page), '\x77');
         writeBytes(file, bytes);
         // A page of 4096 bytes holds at most 47 of these 86-byte values, so losing one page of
         // them leaves at least 303 of the 350.
         return Expected{.values = v,
                         .atLeast = 300,
                         .note = "values that could be recovered",
                         .aside = Aside{{}, bytes, ""}};
       }},
      {"a byte changed inside a stored string, the page still whole",
       [](const fs::path& file, std::unique_ptr<SqliteStore>&) {
         Values v = numbered("coins", 20);
         v["name"] = std::string("Ana Bus-Driver");
         makeSave(file, v);
         std::string bytes = readBytes(file);
         const std::size_t at = bytes.find("Ana Bus-Driver");
         // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
         // return an Expected.
         EXPECT_NE(at, std::string::npos);
         // Turns the B of "Bus" into a C. The length and the page layout stay valid, so only the
         // check stored with the value can tell; that value is dropped and the 20 others stay.
         bytes[at + 4] = 'C';
         writeBytes(file, bytes);
         v.erase("name");
         return Expected{.values = v, .note = "the value of 'name' does not match its check",
                         .aside = Aside{{}, bytes, ""}};
       }},
      {"a save from before values had checks",
       [](const fs::path& file, std::unique_ptr<SqliteStore>&) {
         makeSave(file, numbered("a", 30));
         // The trigger goes first, because SQLite refuses to drop a column that a trigger still
         // uses. Missing checks are not damage, so the values must load without a note.
         runSql(file, "DROP TRIGGER kv_sum_stale; ALTER TABLE kv DROP COLUMN sum;");
         return Expected{.values = numbered("a", 30)};
       }},
      {"a value changed since by a game that keeps no checks",
       [](const fs::path& file, std::unique_ptr<SqliteStore>&) {
         makeSave(file, numbered("a", 30));
         // The statement sets type and value but does not mention sum, as a program unaware of
         // that column would. Unlike the byte changed in the file itself, 77 must be accepted
         // without a note.
         runSql(file,
                "INSERT INTO kv(key, type, value) VALUES('a7', 1, 77) ON CONFLICT(key) DO UPDATE"
                " SET type = excluded.type, value = excluded.value");
         Values v = numbered("a", 30);
         v["a7"] = std::int32_t{77};
         return Expected{.values = v};
       }},
      {"strings that are not UTF-8",
       [](const fs::path& file, std::unique_ptr<SqliteStore>&) {
         // The explicit length keeps the zero byte inside the string, which a plain literal would
         // end at. One key is invalid UTF-8 too, so keys and values must both come back byte for
         // byte.
         const Values v = {{"name", std::string("Jos\xe9")},
                           {"bytes", std::string("\xff\xfe\x00\x80", 4)},
                           {"cut", std::string("ok \xe2\x9c")},
                           {"key \xe9", std::string("fine")}};
         makeSave(file, v);
         return Expected{.values = v};
       }},
      {"a second game on the same save",
       [](const fs::path& file, std::unique_ptr<SqliteStore>& holder) {
         makeSave(file, numbered("a", 3));
         // The first store is held by this same process, so the refusal must name the test's own
         // process number.
         holder = SqliteStore::open(file).store;
         return Expected{.error = "another copy of the game (process " + std::to_string(::getpid()) + ")"};
       }},
      {"a completely full disk",
       [](const fs::path& file, std::unique_ptr<SqliteStore>&) {
         makeSave(file, numbered("a", 3));
         return Expected{.error = "the disk is full (reading the header). Free some space on the disk."};
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    // Declared after dir, so a store still held is closed before the folder object goes.
    std::unique_ptr<SqliteStore> holder;
    const Expected expected = c.prepare(file, holder);
    // Ends the test when a helper's ASSERT failed during preparation, since the state on disk is
    // then not the one the case describes.
    if (testing::Test::HasFatalFailure()) return;

    // The full disk covers open() alone: the preparation before it and the reopening after it both
    // have to write.
    std::optional<FullDisk> full;
    if (c.diskFull) full.emplace();
    SqliteStore::OpenResult r = SqliteStore::open(file);
    full.reset();

    const std::vector<Aside> aside = keptAside(dir.path());
    if (!expected.error.empty()) {
      EXPECT_FALSE(r.store);
      EXPECT_NE(r.error.find(expected.error), std::string::npos) << r.error;
      // A refused save must stay where it is, with nothing moved aside.
      EXPECT_TRUE(aside.empty()) << aside.front().path;
      continue;
    }
    ASSERT_TRUE(r.store) << r.error;
    if (expected.note.empty()) {
      EXPECT_TRUE(r.notes.empty()) << r.notes.front();
    } else {
      ASSERT_EQ(r.notes.size(), 1u);
      EXPECT_NE(r.notes[0].find(expected.note), std::string::npos) << r.notes[0];
    }
    const Values got = contents(*r.store);
    if (expected.atLeast < 0) {
      EXPECT_EQ(got, expected.values);
    } else {
      // A partial recovery has to return enough values but fewer than were stored, or the damage
      // did not hit any. A key that was never stored is compared with a default value, as at()
      // would throw.
      EXPECT_GE(static_cast<int>(got.size()), expected.atLeast);
      EXPECT_LT(got.size(), expected.values.size());
      for (const auto& [key, value] : got)
        EXPECT_EQ(expected.values.count(key) ? expected.values.at(key) : StoredValue(), value) << key;
      // The note must give the number of values that really came back.
      EXPECT_NE(r.notes[0].find(std::to_string(got.size()) + " values"), std::string::npos) << r.notes[0];
    }
    if (!expected.aside) {
      EXPECT_TRUE(aside.empty()) << aside.front().path;
    } else {
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_NE(r.notes[0].find(aside[0].path.string()), std::string::npos) << r.notes[0];
      // Compared inside EXPECT_TRUE so that a mismatch prints the message and not the whole binary
      // file.
      EXPECT_TRUE(aside[0].bytes == expected.aside->bytes) << "the file kept aside was changed";
      EXPECT_TRUE(aside[0].log == expected.aside->log) << "the log kept aside was changed";
    }
    // What opened is a working save, and the next start takes it as it is.
    r.store->setInt("after", 1);
    // Closed first, because a save that is still open is refused, as the case with a second game
    // shows.
    r.store.reset();
    SqliteStore::OpenResult again = SqliteStore::open(file);
    ASSERT_TRUE(again.store) << again.error;
    EXPECT_TRUE(again.notes.empty()) << again.notes.front();
    // One more than before, for "after": the repaired save neither lost values nor got old ones
    // back on the second start.
    EXPECT_EQ(again.store->entries().size(), got.size() + 1);
  }
}

TEST(DamagedStore, AFullDiskKeepsTheProgressAndSaysSoOnce) {
  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  SqliteStore::OpenResult r = SqliteStore::open(file);
  ASSERT_TRUE(r.store) << r.error;
  SqliteStore& store = *r.store;
  std::vector<std::string> told;
  // Collects each call, so the test can count how often the player would be told and not only what
  // was said.
  store.setProblemListener([&](const std::string& problem) { told.push_back(problem); });
  store.setInt("money", 100);
  store.commit();
  ASSERT_FALSE(store.saveFailing());
  {
    FullDisk full;
    // Each round fails to commit, yet the newest values stay readable: 100 + 299 = 399. All 299
    // failures together may report the problem only once.
    for (int purchase = 1; purchase <= 299; ++purchase) {
      store.setInt("money", 100 + purchase);
      store.setString("bought", "item " + std::to_string(purchase));
      store.commit();
    }
    EXPECT_TRUE(store.saveFailing());
    EXPECT_TRUE(store.hasUncommittedWrites());
    EXPECT_EQ(store.getInt("money"), 399);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("the disk is full"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(file.string()), std::string::npos) << told[0];
    EXPECT_EQ(store.saveProblem(), told[0]);
  }
  // Space again: the next frame's commit saves what was kept.
  store.commit();
  EXPECT_FALSE(store.saveFailing());
  // Exactly two calls in all: the problem, and one more when saving works again.
  EXPECT_EQ(told, (std::vector<std::string>{told[0], ""}));
  r.store.reset();
  SqliteStore::OpenResult again = SqliteStore::open(file);
  ASSERT_TRUE(again.store) << again.error;
  // Read from a reopened store, so these values come from the file and not from what the first
  // store kept in memory.
  EXPECT_EQ(again.store->getInt("money"), 399);
  EXPECT_EQ(again.store->getString("bought"), "item 299");
}

TEST(DamagedStore, EveryStoredStringPrintsWithInvalidBytesEscaped) {
  // Valid UTF-8 passes unchanged and each invalid byte is shown as \xNN. The overlong form, the
  // surrogate and the value past U+10FFFF look like whole sequences, yet all their bytes are
  // escaped. "Strasse" with its sharp s is split in two literals because a hex escape would take
  // the following e as another digit.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"Stra\xc3\x9f"
       "e \xe2\x9c\x93",
       "\"Stra\xc3\x9f"
       "e \xe2\x9c\x93\""},
      {"Jos\xe9", "\"Jos\\xe9\""},
      {"quote \" back \\ line\n", "\"quote \\\" back \\\\ line\\n\""},
      {std::string("nul\0", 4), "\"nul\\u0000\""},
      {"cut \xe2\x9c", "\"cut \\xe2\\x9c\""},
      {"overlong \xc0\xaf", "\"overlong \\xc0\\xaf\""},
      {"surrogate \xed\xa0\x80", "\"surrogate \\xed\\xa0\\x80\""},
      {"past U+10FFFF \xf4\x90\x80\x80", "\"past U+10FFFF \\xf4\\x90\\x80\\x80\""},
  };
  for (const auto& [stored, shown] : cases) {
    EXPECT_EQ(engine::describeValue(stored), "string " + shown);
  }
}

}  // namespace
}  // namespace bus::test
